// The page in Chromium, played as a player plays it:
//   node page_test.js URL OUT_DIR GAME_DIR
// Stage 1 is played from start-up with the keys of its shipped solution,
// each on its frame, and clears with the record and replay the native game
// makes with the same keys (GAME_DIR: a native build's game folder, whose
// headless runner plays them); after a reload the record and the replay are
// still there and the title appears (a lit screenshot); the frame rate over
// 600 frames is within 3 % of 62.5; a key starts stage 1 and walking moves
// the hero; C shows the pause menu; quitting returns to the title; nothing is
// written to the console as an error. Screenshots of each step go to
// OUT_DIR. Needs puppeteer-core (VEK_PUPPETEER: its folder) and Chromium
// (VEK_CHROMIUM).
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require(process.env.VEK_PUPPETEER || "puppeteer-core");

const [url, outDir, gameDir] = process.argv.slice(2);
const SOLUTION = path.join(__dirname, "..", "..", "content", "solutions", "1", "1.txt");
const CHROMIUM = process.env.VEK_CHROMIUM || "/usr/lib/chromium/chromium";
const FRAME_RATE = 62.5;
const DEFAULT_BEST_TIME = 1105959;  // a stage never cleared
const BEST_TIME_WORD = 201;           // stage 1's best time and fewest throws in save/config
const FEWEST_THROWS_WORD = 301;
const REPLAY = "replay/1/replay_data_1.dat";  // stage 1's best-time run
const INTRO_FRAMES = 180;             // a stage's opening before play
const CLEAR_SOUNDS = [11, 12, 13, 14, 15, 16, 17, 18, 19, 20];  // a record's or a clear's jingle

// ---- Pictures ----

// RGBA pixels of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
function decodePng(file) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString("latin1", offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error("unexpected PNG kind");
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    rows.copy(pixels, i * 4, i * channels, i * channels + 3);
    pixels[i * 4 + 3] = 255;
  }
  return { width, height, pixels };
}

// How much of a picture is lit, and how many colours it has.
function lighting(picture) {
  let lit = 0;
  const colours = new Set();
  for (let i = 0; i < picture.pixels.length; i += 4) {
    const [r, g, b] = picture.pixels.subarray(i, i + 3);
    if (r + g + b > 96) {
      lit++;
    }
    colours.add((r << 16) | (g << 8) | b);
  }
  return { lit: lit / (picture.width * picture.height), colours: colours.size };
}

// Pixels that differ between two pictures of the same size, in rows
// [top, bottom) and columns [left, right) (fractions of the height and width).
function changedPixels(a, b, top, bottom, left = 0, right = 1) {
  let changed = 0;
  for (let y = Math.floor(a.height * top); y < Math.floor(a.height * bottom); y++) {
    for (let x = Math.floor(a.width * left); x < Math.floor(a.width * right); x++) {
      const i = (y * a.width + x) * 4;
      if (a.pixels[i] !== b.pixels[i] || a.pixels[i + 1] !== b.pixels[i + 1] ||
          a.pixels[i + 2] !== b.pixels[i + 2]) {
        changed++;
      }
    }
  }
  return changed;
}

// ---- The keys of a run, frame by frame ----

// An input script in the headless runner's words: "N BUTTON..." holds those
// buttons from the N-th frame's pump of events on.
function parseScript(text, offset) {
  return text.split("\n").map((line) => line.replace(/#.*/, "").trim()).filter((line) => line)
    .map((line) => {
      const [frame, ...buttons] = line.split(/\s+/);
      return { frame: Number(frame) + offset, buttons };
    });
}
const formatScript = (steps) => steps.map((s) => [s.frame, ...s.buttons].join(" ")).join("\n") + "\n";

// Runs the native headless runner on a scratch game folder (the content
// linked, the shipped saves copied) with the steps; its trace and the
// folder's saves.
function runNative(steps, frames) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vek-native-"));
  try {
    for (const folder of ["image", "sound", "data"]) {
      fs.symlinkSync(path.join(gameDir, folder), path.join(dir, folder));
    }
    for (const folder of ["save", "config", "replay/0", "replay/1", "replay/2"]) {
      fs.mkdirSync(path.join(dir, folder), { recursive: true });
    }
    fs.copyFileSync(path.join(gameDir, "save", "target"), path.join(dir, "save", "target"));
    fs.copyFileSync(path.join(gameDir, "replay/0/replay_data_1.dat"), path.join(dir, "replay/0/replay_data_1.dat"));
    fs.writeFileSync(path.join(dir, "input.txt"), formatScript(steps));
    childProcess.execFileSync(path.join(gameDir, "vek-headless"), ["--dir", dir, "--input",
      path.join(dir, "input.txt"), "--trace", path.join(dir, "trace.txt"), "--frames", String(frames)],
    { env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
    const read = (name) => fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name)) : null;
    return { trace: read("trace.txt").toString(), config: read("save/config"), replay: read(REPLAY) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The frame of the first trace line that matches, or -1.
function traceFrame(trace, pattern) {
  const line = trace.split("\n").find((l) => pattern.test(l));
  return line === undefined ? -1 : Number(line.split(" ")[0]);
}

// Stage 1 from start-up: the start-up pictures skipped, Start on the title,
// the story left with Y, then the shipped solution from the first frame of
// play, and B now and then to leave the result screen for stage 2 (whose
// start stores the records). The native runner shows where the stage starts
// and what the run records.
function stageOneRun() {
  const opening = parseScript("5 B\n6\n10 B\n11\n400 B\n401\n450 Y\n451\n", 0);
  const stageStart = traceFrame(runNative(opening, 500).trace, /^\d+ scene 2$/);
  if (stageStart < 0) {
    throw new Error("natively the opening keys do not start stage 1");
  }
  // The stage scene's first frame follows the frame the trace names; the
  // solution's line 0 is held from the first frame of play, that is from the
  // pump of the frame before it.
  const offset = stageStart + INTRO_FRAMES;
  const solution = parseScript(fs.readFileSync(SOLUTION, "utf8"), offset);
  const last = solution[solution.length - 1].frame;
  // The solution's last line is held until the stage is clear, which the
  // clear's jingle marks; its result screen takes B once it has stood.
  const played = runNative([...opening, ...solution], last + 3600).trace;
  const cleared = traceFrame(played, new RegExp(`^\\d+ se (${CLEAR_SOUNDS.join("|")})$`));
  if (cleared < 0) {
    throw new Error("natively these keys do not clear stage 1");
  }
  const leave = [];
  for (let frame = cleared + 120; frame <= cleared + 480; frame += 60) {
    leave.push({ frame, buttons: ["B"] }, { frame: frame + 1, buttons: [] });
  }
  const steps = [...opening, ...solution, ...leave];
  const end = cleared + 540;
  const native = runNative(steps, end);
  if (native.replay === null) {
    throw new Error("natively these keys do not clear stage 1");
  }
  return { steps, end, native };
}

// The page's keys for the runner's buttons (the default key file's).
const KEY_CODES = { UP: 38, DOWN: 40, LEFT: 37, RIGHT: 39, B: 90, Y: 88, X: 67, A: 86, START: 69,
  SELECT: 9, L: 81, R: 87 };

// Has the page press and let go of the keys so that the game's pump of
// frame N sees a step of frame N: the page calls Module.vekBeforePump with the
// frames released so far before each pump, and the key events sent then are
// what that pump reads. Module.vekSent counts the steps sent, Module.vekLate
// the first that came too late for its frame (-1: none).
function sendStepsOnTheirFrames(page, steps) {
  return page.evaluate((steps, codes) => {
    const send = (type, code) => {
      const event = new KeyboardEvent(type, { bubbles: true, cancelable: true });
      Object.defineProperty(event, "keyCode", { get: () => code });
      document.dispatchEvent(event);
    };
    let held = new Set();
    Module.vekSent = 0;
    Module.vekLate = -1;
    Module.vekBeforePump = (released) => {
      while (Module.vekSent < steps.length && steps[Module.vekSent].frame <= released + 1) {
        const step = steps[Module.vekSent];
        if (step.frame < released + 1 && Module.vekLate < 0) {
          Module.vekLate = step.frame;
        }
        const now = new Set(step.buttons.map((b) => codes[b]));
        held.forEach((code) => { if (!now.has(code)) send("keyup", code); });
        now.forEach((code) => { if (!held.has(code)) send("keydown", code); });
        held = now;
        Module.vekSent++;
      }
    };
  }, steps, KEY_CODES);
}

// ---- Driving the page ----

const sleep = (ms) => new Promise((wake) => setTimeout(wake, ms));
const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) {
    problems.push(what);
  }
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const run = stageOneRun();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vek-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    await play(await browser.newPage(), run);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function play(page, run) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") {
      errors.push(message.text());
    }
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.setViewport({ width: 1280, height: 960 });

  const frames = () => page.evaluate(() => Module._vek_frames());
  const untilFrame = async (frame, what) => {
    const limit = Date.now() + 60000;
    while ((await frames()) < frame) {
      if (Date.now() > limit) {
        throw new Error(`the game did not reach frame ${frame} (${what})`);
      }
      await sleep(20);
    }
  };
  const framesLater = async (count, what) => untilFrame((await frames()) + count, what);
  const press = async (key) => {
    await page.keyboard.down(key);
    await sleep(80);
    await page.keyboard.up(key);
  };
  const shot = async (name) => {
    const box = await page.$eval("#canvas", (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const file = path.join(outDir, `${name}.png`);
    await page.screenshot({ path: file, clip: box });
    return decodePng(fs.readFileSync(file));
  };
  const savedFile = async (name) => {
    const bytes = await page.evaluate((file) => {
      const found = Module.FS.analyzePath(file);
      return found.exists ? Array.from(Module.FS.readFile(file)) : null;
    }, "/saves/" + name);
    return bytes === null ? null : Buffer.from(bytes);
  };
  const records = (config) => config === null || config.length < 4 * (FEWEST_THROWS_WORD + 1) ? [] :
    [config.readInt32LE(4 * BEST_TIME_WORD), config.readInt32LE(4 * FEWEST_THROWS_WORD)];
  // Opens the page and starts the game with a click, the keys of steps (if
  // any) sent each on its frame from the first.
  const load = async (steps) => {
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").className === "ready",
      { timeout: 60000 });
    const loadTime = Date.now() - started;
    if (steps) {
      await sendStepsOnTheirFrames(page, steps);
    }
    await page.click("#start");
    return loadTime;
  };

  // Stage 1 played with its solution's keys, each on its frame: the same
  // record and replay as natively.
  const loadTime = await load(run.steps);
  console.log(`the page was ready ${loadTime} ms after it was opened`);
  await untilFrame(run.end, "the end of the run");
  const [sent, late] = await page.evaluate(() => [Module.vekSent, Module.vekLate]);
  check(sent === run.steps.length && late < 0, late >= 0 ? `a key came too late for frame ${late}` :
    `the run's ${sent} steps of keys were sent, each on its frame (of ${run.steps.length})`);
  await shot("1-stage-2-after-stage-1");
  const expected = records(run.native.config);
  const recorded = records(await savedFile("save/config"));
  check(expected[0] > 1000000 && expected[0] < DEFAULT_BEST_TIME && recorded.join() === expected.join(),
    `stage 1 clears with the native game's record (time ${recorded[0]}, throws ${recorded[1]}; natively ${expected.join(", ")})`);
  const replay = await savedFile(REPLAY);
  check(replay !== null && replay.equals(run.native.replay), "and with the native game's replay");

  // A reload: the record and the replay come back, and the title appears.
  await load();
  await untilFrame(5, "start-up");
  await press("z");
  await framesLater(2, "the second start-up picture");
  await press("z");
  await framesLater(120, "the title");
  check(records(await savedFile("save/config")).join() === expected.join(),
    "after a reload the record is still there");
  const replayAfter = await savedFile(REPLAY);
  check(replayAfter !== null && replayAfter.equals(run.native.replay), "after a reload the replay is still there");
  const titlePicture = await shot("2-title");
  const title = { picture: titlePicture, ...lighting(titlePicture) };
  check(title.lit > 0.5 && title.colours > 40,
    `the title is lit (${(100 * title.lit).toFixed(0)} % of the screen, ${title.colours} colours)`);

  // The frame rate on the title over 600 frames. The page shares the
  // machine with whatever else runs on it, so a window that a busy machine
  // slowed is measured again, up to three times: a pace that is wrong in
  // itself is wrong in all three.
  const measureRate = () => page.evaluate(() => new Promise((done) => {
    let first = Module._vek_frames();
    let started;
    const look = () => {
      const now = Module._vek_frames();
      if (started === undefined && now !== first) {
        first = now;
        started = performance.now();
      } else if (started !== undefined && now - first >= 600) {
        done(1000 * (now - first) / (performance.now() - started));
        return;
      }
      setTimeout(look, 1);
    };
    look();
  }));
  const rates = [];
  const onPace = (rate) => Math.abs(rate - FRAME_RATE) <= 0.03 * FRAME_RATE;
  while (rates.length < 3 && !rates.some(onPace)) {
    rates.push(await measureRate());
  }
  check(rates.some(onPace), `the frame rate over 600 frames is ${rates.map((r) => r.toFixed(2)).join(", then ")
  } per second (62.5 +- 3 %)`);

  // Keys: Left shows stage 1 again (Start now offers stage 2), Z opens the
  // story, X starts the stage; after its opening the hero walks right.
  await press("ArrowLeft");
  await framesLater(10, "stage 1 on the title");
  await press("z");
  await framesLater(30, "the story");
  await press("x");
  await framesLater(INTRO_FRAMES + 20, "the stage's opening");
  // What changes in the play area (between the two lines of figures) while
  // the hero stands, and while he walks.
  const before = await shot("3-stage-1");
  await framesLater(40, "standing");
  const standing = await shot("4-stage-1-standing");
  await page.keyboard.down("ArrowRight");
  await framesLater(40, "walking");
  const walked = await shot("5-stage-1-walked");
  await page.keyboard.up("ArrowRight");
  const still = changedPixels(before, standing, 0.06, 0.96);
  const moved = changedPixels(standing, walked, 0.06, 0.96);
  check(moved > still + 2000,
    `walking right moves the hero (${moved} pixels changed, ${still} while standing)`);

  // C pauses: the pause menu over the stage.
  await press("c");
  await framesLater(30, "the pause menu");
  const paused = await shot("6-pause-menu");
  const menu = changedPixels(walked, paused, 0.3, 0.7, 0.3, 0.7);
  check(menu > 0.2 * (0.4 * walked.width) * (0.4 * walked.height),
    `C opens the pause menu (${menu} pixels changed in the middle of the screen)`);

  // Quitting (E+Q+W) saves and returns to the title instead of ending: its
  // name plate, which no stage shows, is there again.
  const beforeQuit = await frames();
  for (const key of ["e", "q", "w"]) {
    await page.keyboard.down(key);
  }
  await sleep(150);
  for (const key of ["e", "q", "w"]) {
    await page.keyboard.up(key);
  }
  await untilFrame(beforeQuit + 150, "the title after quitting");
  const afterQuit = await shot("7-title-after-quit");
  const plate = changedPixels(title.picture, afterQuit, 0.02, 0.19, 0.01, 0.46);
  check(plate < 0.02 * (0.17 * title.picture.height) * (0.45 * title.picture.width),
    `after quitting the title is back (${plate} pixels of its name plate differ)`);

  check(errors.length === 0, `no console errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
}

main().then(() => {
  console.log(problems.length === 0 ? "the page plays" : `${problems.length} checks failed`);
  process.exit(problems.length === 0 ? 0 : 1);
}, (error) => {
  console.log(`FAIL ${error.message}`);
  process.exit(1);
});
