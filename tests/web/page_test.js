// The page in Chromium, played as a player plays it:
//   node page_test.js URL OUT_DIR
// the title appears on a click (a lit screenshot, no console error), a key
// starts stage 1 and walking moves the hero, the cleared stage's record and
// replay are still there after a reload, the frame rate over 600 frames is
// within 3 % of 62.5, and quitting returns to the title. Screenshots of each
// step go to OUT_DIR. Needs puppeteer-core (VEK_PUPPETEER: its folder) and
// Chromium (VEK_CHROMIUM).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require(process.env.VEK_PUPPETEER || "puppeteer-core");

const [url, outDir] = process.argv.slice(2);
const CHROMIUM = process.env.VEK_CHROMIUM || "/usr/lib/chromium/chromium";
const FRAME_RATE = 62.5;
const DEFAULT_BEST_TIME = 1105959;  // a stage never cleared
const REPLAY_BYTES = 144000;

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
// [top, bottom) (fractions of the height).
function changedPixels(a, b, top, bottom) {
  let changed = 0;
  for (let y = Math.floor(a.height * top); y < Math.floor(a.height * bottom); y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      if (a.pixels[i] !== b.pixels[i] || a.pixels[i + 1] !== b.pixels[i + 1] ||
          a.pixels[i + 2] !== b.pixels[i + 2]) {
        changed++;
      }
    }
  }
  return changed;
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
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vek-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    await play(await browser.newPage());
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function play(page) {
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
  const savedFile = (file) => page.evaluate((name) => {
    const found = Module.FS.analyzePath(name);
    return found.exists ? Array.from(Module.FS.readFile(name)) : null;
  }, file);
  const bestTimes = async () => {
    const bytes = await savedFile("/saves/save/config");
    if (bytes === null) {
      return [];
    }
    const words = new Int32Array(Uint8Array.from(bytes).buffer);
    return [words[201], words[251]];
  };
  const load = async () => {
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").className === "ready",
      { timeout: 60000 });
    const loadTime = Date.now() - started;
    await page.click("#start");
    await untilFrame(2, "start-up");
    return loadTime;
  };
  // The start-up pictures, each skipped with Z: then the title.
  const toTitle = async () => {
    await press("z");
    await framesLater(2, "the second start-up picture");
    await press("z");
    await framesLater(120, "the title");
  };

  // The title.
  const loadTime = await load();
  console.log(`the page was ready ${loadTime} ms after it was opened`);
  await toTitle();
  const title = lighting(await shot("1-title"));
  check(title.lit > 0.5 && title.colours > 40,
    `the title is lit (${(100 * title.lit).toFixed(0)} % of the screen, ${title.colours} colours)`);

  // Stage 1: Z on Start opens the story before stage 1, X starts the stage
  // at once; after its opening the hero walks right until the stage is clear.
  await press("z");
  await framesLater(30, "the story");
  await press("x");
  await framesLater(200, "the stage's opening");
  // What changes in the play area (between the two lines of figures) while
  // the hero stands, and while he walks.
  const before = await shot("2-stage-1");
  await framesLater(40, "standing");
  const standing = await shot("3-stage-1-standing");
  await page.keyboard.down("ArrowRight");
  await framesLater(40, "walking");
  const walked = await shot("4-stage-1-walked");
  const still = changedPixels(before, standing, 0.06, 0.96);
  const moved = changedPixels(standing, walked, 0.06, 0.96);
  check(moved > still + 2000,
    `walking right moves the hero (${moved} pixels changed, ${still} while standing)`);
  const limit = Date.now() + 60000;
  while ((await savedFile("/saves/replay/1/replay_data_1.dat")) === null && Date.now() < limit) {
    await sleep(100);
  }
  await page.keyboard.up("ArrowRight");
  await framesLater(200, "the result screen");
  await shot("5-stage-1-result");
  // B after the result has stood three seconds goes on; leaving the stage
  // stores the records.
  await press("z");
  await framesLater(60, "the next stage");
  const recorded = await bestTimes();
  check(recorded.some((t) => t > 1000000 && t < DEFAULT_BEST_TIME),
    `clearing stage 1 records a best time (${recorded.join(", ")})`);

  // A reload: the same records and the replay come back.
  await load();
  await toTitle();
  const reloaded = await bestTimes();
  check(reloaded.length === 2 && reloaded.join() === recorded.join(),
    `after a reload the record is still there (${reloaded.join(", ")})`);
  const replay = await savedFile("/saves/replay/1/replay_data_1.dat");
  check(replay !== null && replay.length === REPLAY_BYTES,
    "after a reload the replay of the cleared stage is still there");
  await shot("6-title-after-reload");

  // The frame rate on the title over 600 frames.
  const rate = await page.evaluate(() => new Promise((done) => {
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
  check(Math.abs(rate - FRAME_RATE) <= 0.03 * FRAME_RATE,
    `the frame rate over 600 frames is ${rate.toFixed(2)} per second (62.5 +- 3 %)`);

  // Quitting (E+Q+W) saves and returns to the title instead of ending.
  const beforeQuit = await frames();
  for (const key of ["e", "q", "w"]) {
    await page.keyboard.down(key);
  }
  await sleep(150);
  for (const key of ["e", "q", "w"]) {
    await page.keyboard.up(key);
  }
  await untilFrame(beforeQuit + 150, "the title after quitting");
  const afterQuit = lighting(await shot("7-title-after-quit"));
  check(afterQuit.lit > 0.5, "after quitting the title is back");

  check(errors.length === 0, `no console errors${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
}

main().then(() => {
  console.log(problems.length === 0 ? "the page plays" : `${problems.length} checks failed`);
  process.exit(problems.length === 0 ? 0 : 1);
}, (error) => {
  console.log(`FAIL ${error.message}`);
  process.exit(1);
});
