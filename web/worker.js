// worker.js: the Web Worker that runs the tool. It follows the emscripten module in the same
// script; each message {id, args, files} is one run, answered with {id, result} or {id, error}.
"use strict";

const PROGRAM_NAME = "cartpatch";
const RUNS_FOLDER = "/runs";
// What the file system holds before any run; everything else is a run's and goes after it.
let startingPaths = null;
let runNumber = 0;
let stdoutBytes = [];
let stderrBytes = [];

const modulePromise = createCartpatchModule({
  noInitialRun: true,
  stdin: () => null,  // standard input is empty, as it is for a run from a script
  stdout: (byte) => stdoutBytes.push(byte),
  stderr: (byte) => stderrBytes.push(byte),
}).then((module) => {
  startingPaths = new Set(listTree(module.FS, "/").map((entry) => entry.path));
  return module;
});

// Every path below folder (folders first, then what they hold), without /dev and /proc.
function listTree(FS, folder) {
  const entries = [];
  for (const name of FS.readdir(folder)) {
    if (name === "." || name === "..") continue;
    const path = folder === "/" ? "/" + name : folder + "/" + name;
    if (path === "/dev" || path === "/proc") continue;
    const stat = FS.lstat(path);
    if (FS.isDir(stat.mode)) {
      entries.push({path, kind: "folder"});
      entries.push(...listTree(FS, path));
    } else {
      entries.push({path, kind: FS.isFile(stat.mode) ? "file" : "other"});
    }
  }
  return entries;
}

// Removes everything an earlier run left, so that each run starts from the same file system.
function removeRunFiles(FS) {
  const entries = listTree(FS, "/").filter((entry) => !startingPaths.has(entry.path));
  for (const entry of entries.reverse()) {
    if (entry.kind === "folder") FS.rmdir(entry.path);
    else FS.unlink(entry.path);
  }
}

function makeFolders(FS, path) {
  let folder = "";
  for (const part of path.split("/").slice(1, -1)) {
    folder += "/" + part;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  }
}

// Resolves "." and ".." in a /-separated absolute path.
function normalise(path) {
  const parts = [];
  for (const part of path.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === "..") parts.pop();
    else parts.push(part);
  }
  return "/" + parts.join("/");
}

// path relative to folder, both absolute and normalised, with ".." for what lies outside it.
function relativeTo(folder, path) {
  const from = folder.split("/").filter(Boolean);
  const to = path.split("/").filter(Boolean);
  let common = 0;
  while (common < from.length && common < to.length && from[common] === to[common]) ++common;
  return [...from.slice(common).map(() => ".."), ...to.slice(common)].join("/");
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i)
    if (a[i] !== b[i]) return false;
  return true;
}

// Calls the C entry with argv in the module's memory.
function callEntry(module, folder, args) {
  const strings = [folder, PROGRAM_NAME, ...args].map((text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const address = module._malloc(size);
    module.stringToUTF8(text, address, size);
    return address;
  });
  const argv = module._malloc(4 * (strings.length - 1));
  strings.slice(1).forEach((address, i) => module.HEAP32[(argv >> 2) + i] = address);
  try {
    return module._cartpatch_run_in(strings[0], strings.length - 1, argv);
  } finally {
    strings.forEach((address) => module._free(address));
    module._free(argv);
  }
}

async function run(args, files) {
  const module = await modulePromise;
  const FS = module.FS;
  removeRunFiles(FS);
  const folder = `${RUNS_FOLDER}/${++runNumber}`;
  makeFolders(FS, folder + "/");
  const inputs = new Map();
  for (const [name, bytes] of files) {
    if (name === "" || name.startsWith("/")) throw new TypeError(`not a relative file name: "${name}"`);
    const path = normalise(`${folder}/${name}`);
    if (/^\/(dev|proc)(\/|$)/.test(path) || startingPaths.has(path))
      throw new TypeError(`not a file name the page can give a run: "${name}"`);
    makeFolders(FS, path);
    FS.writeFile(path, bytes);
    inputs.set(path, bytes);
  }
  stdoutBytes = [];
  stderrBytes = [];
  const status = callEntry(module, folder, args);
  const decoder = new TextDecoder();
  const result = {
    status,
    stdout: decoder.decode(new Uint8Array(stdoutBytes)),
    stderr: decoder.decode(new Uint8Array(stderrBytes)),
    files: {},
    removed: [],
  };
  const present = new Set();
  for (const entry of listTree(FS, "/")) {
    if (entry.kind !== "file" || startingPaths.has(entry.path)) continue;
    present.add(entry.path);
    const bytes = FS.readFile(entry.path);
    const input = inputs.get(entry.path);
    if (input === undefined || !sameBytes(input, bytes)) result.files[relativeTo(folder, entry.path)] = bytes;
  }
  for (const path of inputs.keys())
    if (!present.has(path)) result.removed.push(relativeTo(folder, path));
  removeRunFiles(FS);
  return result;
}

function describe(error) {
  if (error && error.errno !== undefined) return `file system error ${error.errno}`;
  return String(error && error.message || error);
}

// Runs one at a time, in the order asked.
let queue = Promise.resolve();
onmessage = (event) => {
  const {id, args, files} = event.data;
  queue = queue.then(() => run(args, files)).then(
      (result) => postMessage({id, result}, Object.values(result.files).map((bytes) => bytes.buffer)),
      (error) => postMessage({id, error: describe(error)}));
};
