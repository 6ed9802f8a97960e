// page.js: the page's script: window.cartpatch.run(args, files), which hands one run to the
// worker, and the controls, which build a command line and call it as any script could.
"use strict";

// ---------------------------------------------------------------- the entry point
(() => {
  const source = document.getElementById("cartpatch-worker").textContent;
  // From a file:// page a worker cannot load a script by URL; one made from text can.
  const worker = new Worker(URL.createObjectURL(new Blob([source], {type: "text/javascript"})));
  const pending = new Map();
  let nextId = 0;
  worker.onmessage = (event) => {
    const {id, result, error} = event.data;
    const {resolve, reject} = pending.get(id);
    pending.delete(id);
    if (error !== undefined) reject(new Error(error));
    else resolve(result);
  };
  worker.onerror = (event) => {
    for (const {reject} of pending.values()) reject(new Error(event.message || "the worker failed"));
    pending.clear();
  };

  // files: an object or a Map from name to bytes (Uint8Array, ArrayBuffer or text).
  function inputList(files) {
    const entries = files instanceof Map ? [...files] : Object.entries(files || {});
    return entries.map(([name, bytes]) => {
      if (typeof bytes === "string") bytes = new TextEncoder().encode(bytes);
      else if (bytes instanceof ArrayBuffer) bytes = new Uint8Array(bytes);
      else if (!(bytes instanceof Uint8Array)) throw new TypeError(`"${name}": not a Uint8Array`);
      return [String(name), bytes];
    });
  }

  window.cartpatch = Object.freeze({
    version: document.getElementById("version").textContent,
    // Runs `cartpatch ...args` in a fresh folder holding files; resolves to
    // {status, stdout, stderr, files, removed}.
    run(args, files) {
      return new Promise((resolve, reject) => {
        if (!Array.isArray(args)) throw new TypeError("args must be an array of strings");
        const inputs = inputList(files);
        const id = nextId++;
        pending.set(id, {resolve, reject});
        worker.postMessage({id, args: args.map(String), files: inputs});
      });
    },
  });
})();

// ---------------------------------------------------------------- the controls
(() => {
  const $ = (id) => document.getElementById(id);
  const files = [];  // {name, bytes, role: "rom" | "patch" | "other"}
  let lastInputs = new Map();
  let lastRom = "";

  function element(tag, properties = {}, ...children) {
    const node = Object.assign(document.createElement(tag), properties);
    node.append(...children);
    return node;
  }

  // ---- files and their roles
  const romLike = (name, bytes) => /\.(vec|bin|rom|gam)$/i.test(name) ||
      new TextDecoder().decode(bytes.subarray(0, 5)) === "g GCE";
  const patchLike = (name) => /\.(asm|a09|s|src)$/i.test(name);

  function guessRole(name, bytes) {
    if (!files.some((file) => file.role === "rom") && romLike(name, bytes)) return "rom";
    return patchLike(name) ? "patch" : "other";
  }

  function addFiles(list) {
    for (const {name, bytes} of list) {
      const existing = files.find((file) => file.name === name);
      if (existing) existing.bytes = bytes;
      else files.push({name, bytes, role: guessRole(name, bytes)});
    }
    // A patch file that another one includes is read through it, not given on its own.
    const texts = files.filter((file) => file.role === "patch").map((file) => new TextDecoder().decode(file.bytes));
    for (const file of files) {
      const base = file.name.split("/").pop();
      const escaped = base.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
      const included = new RegExp(`^[^;*\\s]*\\s+(include|use|incbin)\\s+"?[^"\\s]*${escaped}`, "im");
      if (file.role === "patch" && texts.some((text) => included.test(text))) file.role = "other";
    }
    showFiles();
  }

  // Files chosen from a folder or dropped with one keep their path without its first part, so
  // that the folder becomes the run's folder.
  function withoutTopFolder(list) {
    const tops = new Set(list.map(({name}) => name.split("/")[0]));
    if (tops.size !== 1 || !list.every(({name}) => name.includes("/"))) return list;
    return list.map(({name, bytes}) => ({name: name.slice(name.indexOf("/") + 1), bytes}));
  }

  async function readFileList(fileList) {
    return Promise.all([...fileList].map(async (file) => ({
      name: file.webkitRelativePath || file.name,
      bytes: new Uint8Array(await file.arrayBuffer()),
    })));
  }

  // A dropped folder: its entries, read recursively.
  async function readEntry(entry, path) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      return [{name: path + entry.name, bytes: new Uint8Array(await file.arrayBuffer())}];
    }
    const reader = entry.createReader();
    const children = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      children.push(...batch);
    }
    const lists = await Promise.all(children.map((child) => readEntry(child, path + entry.name + "/")));
    return lists.flat();
  }

  function showFiles() {
    const body = $("file-table").tBodies[0];
    body.replaceChildren();
    const patches = files.filter((file) => file.role === "patch");
    for (const file of files) {
      const role = element("select", {title: "what the file is for"},
          element("option", {value: "rom", textContent: "ROM"}),
          element("option", {value: "patch", textContent: "patch file"}),
          element("option", {value: "other", textContent: "other input"}));
      role.value = file.role;
      role.onchange = () => {
        if (role.value === "rom") for (const other of files) if (other.role === "rom") other.role = "other";
        file.role = role.value;
        showFiles();
      };
      const actions = element("td");
      if (file.role === "patch" && patches.indexOf(file) > 0) {
        actions.append(element("button", {type: "button", textContent: "\u25b2", title: "assemble earlier",
          onclick: () => {
            const before = files.indexOf(patches[patches.indexOf(file) - 1]);
            files.splice(files.indexOf(file), 1);
            files.splice(before, 0, file);
            showFiles();
          }}));
      }
      actions.append(element("button", {type: "button", textContent: "\u2715", title: "remove",
        onclick: () => { files.splice(files.indexOf(file), 1); showFiles(); }}));
      body.append(element("tr", {},
          element("td", {}, element("code", {textContent: file.name})),
          element("td", {className: "number", textContent: file.bytes.length}),
          element("td", {}, role), actions));
    }
    $("no-files").hidden = files.length > 0;
    showCommandLine();
  }

  // ---- the command line
  function words(text) {  // split like a shell: blanks separate, quotes group
    const found = [];
    const pattern = /"([^"]*)"|'([^']*)'|(\S+)/g;
    for (let match; (match = pattern.exec(text));) found.push(match[1] ?? match[2] ?? match[3]);
    return found;
  }

  function commandArguments() {
    const form = $("option-form").elements;
    const args = [];
    const flags = [["list", "-l"], ["cycles", "-c"], ["symbols", "-s"], ["xref", "-x"], ["s19", "-S"],
      ["bin", "-b"], ["ips", "--ips"], ["bps", "--bps"], ["map", "-m"], ["strict", "--strict"],
      ["nowarn", "--nowarn"], ["quiet", "-q"], ["debug", "-D"]];
    for (const [name, flag] of flags) if (form[name].checked) args.push(flag);
    if (form.syntax.value !== "classic") args.push(`--syntax=${form.syntax.value}`);
    for (const define of words(form.defines.value)) args.push(`--define=${define}`);
    for (const folder of words(form.includes.value)) args.push(`--include-dir=${folder}`);
    args.push(...words(form.extra.value));
    const rom = files.find((file) => file.role === "rom");
    if (rom) args.push(rom.name);
    for (const file of files) if (file.role === "patch") args.push(file.name);
    return args;
  }

  const quoted = (word) => /^[\w@%+=:,./-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;

  function showCommandLine() {
    $("command-line").textContent = ["cartpatch", ...commandArguments()].map(quoted).join(" ");
    const ready = files.some((file) => file.role === "rom") && files.some((file) => file.role === "patch");
    $("run").disabled = !ready;
    $("run-state").textContent = ready ? "" : "Needs a ROM and a patch file.";
  }

  // ---- the result
  const STATUS_TEXT = (status) =>
      status === 0 ? "0: success" :
      status === 1 ? "1: a usage error, a fatal error or one error in the patch" :
      status === 255 ? "255: 255 or more errors" :
      status > 1 ? `${status}: ${status} errors` : `${status}: the run could not start`;

  function download(name, bytes) {
    const link = element("a", {
      href: URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"})),
      download: name.split("/").pop(),
      textContent: "download",
    });
    link.dataset.name = name;
    return link;
  }

  // A message's "file", Line n becomes a link to that line of the source.
  function showMessages(text) {
    const pre = $("messages");
    pre.replaceChildren();
    const place = /"([^"]+)", Line (\d+)/g;
    let at = 0;
    for (let match; (match = place.exec(text));) {
      pre.append(text.slice(at, match.index));
      const name = normalised(match[1]);
      const line = Number(match[2]);
      // The ROM's name stands before the last messages; only a source text gets a link.
      if (lastInputs.has(name) && !lastInputs.get(name).includes(0) && name !== lastRom) {
        pre.append(element("a", {href: "#", className: "place", textContent: match[0],
          onclick: (event) => { event.preventDefault(); showSource(name, line); }}));
      } else {
        pre.append(match[0]);
      }
      at = match.index + match[0].length;
    }
    pre.append(text.slice(at));
    if (text === "") pre.append(element("span", {className: "quiet", textContent: "(none)"}));
  }

  function normalised(name) {
    const parts = [];
    for (const part of name.replace(/\\/g, "/").split("/")) {
      if (part === "" || part === ".") continue;
      if (part === ".." && parts.length > 0 && parts[parts.length - 1] !== "..") parts.pop();
      else parts.push(part);
    }
    return parts.join("/");
  }

  const views = new Map();  // tab name -> function that fills the view
  function showView(name) {
    for (const tab of $("view-tabs").children) tab.classList.toggle("chosen", tab.textContent === name);
    $("view-body").replaceChildren();
    views.get(name)($("view-body"));
  }
  function addView(name, fill) {
    views.set(name, fill);
    $("view-tabs").append(element("button", {type: "button", textContent: name, onclick: () => showView(name)}));
  }

  function textLines(bytes) {
    return new TextDecoder().decode(bytes).replace(/\r?\n$/, "").split(/\r?\n/);
  }

  function numberedText(target, lines, mark) {
    const pre = element("pre", {className: "numbered"});
    lines.forEach((text, i) => {
      const row = element("span", {className: i + 1 === mark ? "row marked" : "row"},
          element("span", {className: "line-number", textContent: String(i + 1)}), text + "\n");
      pre.append(row);
    });
    target.append(pre);
    const marked = pre.querySelector(".marked");
    if (marked) marked.scrollIntoView({block: "center"});
  }

  function showSource(name, line) {
    const title = `source: ${name}`;
    if (!views.has(title)) addView(title, () => {});
    views.set(title, (target) => numberedText(target, textLines(lastInputs.get(name)), views.sourceLine));
    views.sourceLine = line;
    showView(title);
    $("views").scrollIntoView({block: "start"});
  }

  // The change map's picture, one character per 256 bytes, drawn as a grid of cells.
  const MAP_CELLS = {
    "#": ["overlapped", "overlap"], "+": ["appended", "appended"], "*": ["changed", "changed"],
    "-": ["erased", "erased"], ".": ["original", "original"], " ": ["after the image's end", "beyond"],
  };
  function changeMapGrid(text) {
    const rows = [...text.matchAll(/^\s*\$([0-9A-F]{4}) \|(.*)\|$/gm)];
    if (rows.length === 0) return null;
    const grid = element("div", {className: "map-grid"});
    for (const [, start, cells] of rows) {
      const row = element("div", {className: "map-row"}, element("span", {className: "map-address", textContent: "$" + start}));
      [...cells].forEach((cell, i) => {
        const address = parseInt(start, 16) + 256 * i;
        const [meaning, kind] = MAP_CELLS[cell] || ["", "beyond"];
        const hex = (value) => "$" + value.toString(16).toUpperCase().padStart(4, "0");
        row.append(element("span", {className: `map-cell ${kind}`, title: `${hex(address)}-${hex(address + 255)}: ${meaning}`}));
      });
      grid.append(row);
    }
    const legend = element("div", {className: "map-legend"});
    for (const [meaning, kind] of Object.values(MAP_CELLS))
      legend.append(element("span", {}, element("span", {className: `map-cell ${kind}`}), " " + meaning));
    grid.append(legend);
    return grid;
  }

  function showResult(result, inputs, rom) {
    lastInputs = inputs;
    lastRom = rom;
    $("result").hidden = false;
    $("status").textContent = `Exit status ${STATUS_TEXT(result.status)}`;
    $("status").className = result.status === 0 ? "good" : "bad";
    showMessages(result.stderr);
    $("stdout-part").hidden = result.stdout === "";
    $("stdout").textContent = result.stdout;

    const body = $("output-table").tBodies[0];
    body.replaceChildren();
    const names = Object.keys(result.files).sort();
    for (const name of names) {
      body.append(element("tr", {},
          element("td", {}, element("code", {textContent: name})),
          element("td", {className: "number", textContent: result.files[name].length}),
          element("td", {}, download(name, result.files[name]))));
    }
    $("no-outputs").hidden = names.length > 0;
    $("output-table").hidden = names.length === 0;

    views.clear();
    $("view-tabs").replaceChildren();
    $("view-body").replaceChildren();
    const listing = names.find((name) => name.endsWith(".lst"));
    const map = names.find((name) => name.endsWith(".map"));
    if (listing) addView("listing", (target) => target.append(element("pre", {textContent: new TextDecoder().decode(result.files[listing])})));
    if (map) {
      addView("change map", (target) => {
        const text = new TextDecoder().decode(result.files[map]);
        const grid = changeMapGrid(text);
        if (grid) target.append(grid);
        target.append(element("pre", {textContent: text}));
      });
    }
    if (views.size > 0) showView(views.keys().next().value);
  }

  async function runFromControls() {
    const args = commandArguments();
    const inputs = new Map(files.map((file) => [normalised(file.name), file.bytes]));
    $("run").disabled = true;
    $("run-state").textContent = "Running\u2026";
    const started = performance.now();
    try {
      const result = await window.cartpatch.run(args, new Map(files.map((file) => [file.name, file.bytes])));
      showResult(result, inputs, normalised(files.find((file) => file.role === "rom").name));
      $("run-state").textContent = `Done in ${Math.round(performance.now() - started)} ms.`;
    } catch (error) {
      $("run-state").textContent = `The page could not run it: ${error.message}`;
    } finally {
      $("run").disabled = false;
    }
  }

  // ---- wiring
  $("choose-files").onchange = async (event) => {
    addFiles(await readFileList(event.target.files));
    event.target.value = "";
  };
  $("choose-folder").onchange = async (event) => {
    addFiles(withoutTopFolder(await readFileList(event.target.files)));
    event.target.value = "";
  };
  const zone = $("drop-zone");
  zone.ondragover = (event) => { event.preventDefault(); zone.classList.add("over"); };
  zone.ondragleave = () => zone.classList.remove("over");
  zone.ondrop = async (event) => {
    event.preventDefault();
    zone.classList.remove("over");
    const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
    if (entries.length > 0 && entries.every(Boolean)) {
      const lists = await Promise.all(entries.map((entry) => readEntry(entry, "")));
      const list = lists.flat();
      addFiles(entries.length === 1 && entries[0].isDirectory ? withoutTopFolder(list) : list);
    } else {
      addFiles(await readFileList(event.dataTransfer.files));
    }
  };
  $("option-form").oninput = showCommandLine;
  $("option-form").onchange = showCommandLine;
  $("run").onclick = runFromControls;
  showFiles();
})();
