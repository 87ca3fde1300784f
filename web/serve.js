// Serves the page folder on this machine only (127.0.0.1), each file
// gzipped when the browser takes it (the build writes FILE.gz beside FILE):
//   node web/serve.js [PAGE_DIR] [--port N]     (port 0: any free port)
// Prints the page's address once it listens; ends on SIGINT or SIGTERM.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

function parseArguments(argv) {
  const options = { root: path.join(__dirname, "..", "build-web", "page"), port: 8080 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--port" && i + 1 < argv.length && /^\d+$/.test(argv[i + 1])) {
      options.port = Number(argv[++i]);
    } else if (!argv[i].startsWith("-")) {
      options.root = argv[i];
    } else {
      throw new Error("usage: node web/serve.js [PAGE_DIR] [--port N]");
    }
  }
  options.root = path.resolve(options.root);
  return options;
}

// The file a request names inside root, or null for anything else.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, "http://127.0.0.1").pathname);
  } catch (e) {
    return null;
  }
  if (name.endsWith("/")) {
    name += "index.html";
  }
  const file = path.resolve(root, "." + name);
  if (!file.startsWith(root + path.sep) || !(path.extname(file) in TYPES)) {
    return null;
  }
  return file;
}

function serve(options) {
  const server = http.createServer((request, response) => {
    const file = fileFor(options.root, request.url);
    if ((request.method !== "GET" && request.method !== "HEAD") || file === null ||
        !fs.existsSync(file)) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
      return;
    }
    const gzipped = /\bgzip\b/.test(request.headers["accept-encoding"] || "") &&
      fs.existsSync(file + ".gz");
    const sent = gzipped ? file + ".gz" : file;
    const headers = {
      "Content-Type": TYPES[path.extname(file)],
      "Content-Length": fs.statSync(sent).size,
      "Cache-Control": "no-cache",
      "Vary": "Accept-Encoding",
    };
    if (gzipped) {
      headers["Content-Encoding"] = "gzip";
    }
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    fs.createReadStream(sent).pipe(response);
  });
  server.listen(options.port, "127.0.0.1", () => {
    console.log(`vek: serving ${options.root} at http://127.0.0.1:${server.address().port}/`);
  });
  const stop = () => server.close(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
  return server;
}

if (require.main === module) {
  try {
    serve(parseArguments(process.argv.slice(2)));
  } catch (e) {
    console.error(`vek: ${e.message}`);
    process.exit(2);
  }
}
