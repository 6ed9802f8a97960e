// test_web.mjs: drives the page (build-web/cartpatch.html) in Debian's headless Chromium through
// puppeteer-core and compares what it gives with the command line's files, messages and status.
//   node --test tests/web/test_web.mjs       (make test-web runs it through CTest)
// Environment: CARTPATCH_PAGE the page, CARTPATCH_CLI the command-line tool, CARTPATCH_WEB_OUT a
// folder for the artifacts (the screenshot, the downloads), CHROMIUM the browser.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, describe, test} from "node:test";
import {fileURLToPath, pathToFileURL} from "node:url";

import puppeteer from "puppeteer-core";

const SOURCE_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const PAGE = path.resolve(process.env.CARTPATCH_PAGE || path.join(SOURCE_DIR, "build-web/cartpatch.html"));
const CLI = path.resolve(process.env.CARTPATCH_CLI || path.join(SOURCE_DIR, "build/cartpatch"));
const OUT = path.resolve(process.env.CARTPATCH_WEB_OUT || path.join(path.dirname(PAGE), "test-web"));
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const CASES_DIR = path.join(SOURCE_DIR, "tests/e2e/cases");
const EXAMPLE_DIR = path.join(SOURCE_DIR, "examples");
const EXAMPLE_INPUTS = ["hello.vec", "hello_patch.asm", "vectrex.inc"];
const EXAMPLE_ARGS = ["-l", "-c", "-s", "-x", "-S", "-b", "--ips", "--bps", "-m", "hello.vec", "hello_patch.asm"];
const MAX_PAGE_BYTES = 2 * 1024 * 1024;
const MAX_FIRST_RUN_MS = 1000;
const MAX_SLOWDOWN = 5;

// ---------------------------------------------------------------- files and the command line

// Every regular file below dir, by /-separated path relative to it.
function readTree(dir, skip = () => false) {
  const files = {};
  for (const entry of fs.readdirSync(dir, {recursive: true, withFileTypes: true})) {
    const full = path.join(entry.parentPath ?? entry.path, entry.name);
    const name = path.relative(dir, full).split(path.sep).join("/");
    if (entry.isFile() && !skip(name)) files[name] = fs.readFileSync(full);
  }
  return files;
}

function writeTree(dir, files) {
  for (const [name, bytes] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), {recursive: true});
    fs.writeFileSync(path.join(dir, name), bytes);
  }
}

// Runs the command-line tool in a fresh folder holding inputs; returns what the page returns.
function runCli(args, inputs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "cartpatch-web-cli-"));
  try {
    writeTree(dir, inputs);
    const started = process.hrtime.bigint();
    const run = spawnSync(CLI, args, {cwd: dir, argv0: "cartpatch", stdio: ["ignore", "pipe", "pipe"]});
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    const after = readTree(dir);
    const files = {};
    for (const [name, bytes] of Object.entries(after))
      if (!inputs[name] || !Buffer.from(inputs[name]).equals(bytes)) files[name] = bytes;
    return {status: run.status, stdout: run.stdout.toString(), stderr: run.stderr.toString(), files, ms};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

function assertSameFiles(actual, expected, what) {
  assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), `${what}: the files`);
  for (const name of Object.keys(expected))
    assert.ok(Buffer.from(actual[name]).equals(Buffer.from(expected[name])), `${what}: ${name} differs`);
}

// ---------------------------------------------------------------- the browser

let browser;
let page;
const pageErrors = [];

async function openPage() {
  const opened = await browser.newPage();
  opened.on("pageerror", (error) => pageErrors.push(error.message));
  opened.on("console", (message) => {
    if (message.type() === "error") pageErrors.push(message.text());
  });
  await opened.goto(pathToFileURL(PAGE).href, {waitUntil: "load"});
  return opened;
}

// cartpatch.run in the page; files and results cross as arrays of bytes.
async function runInPage(args, inputs, on = page) {
  const plain = Object.fromEntries(Object.entries(inputs).map(([name, bytes]) => [name, [...bytes]]));
  const result = await on.evaluate(async (args, plain) => {
    const files = Object.fromEntries(Object.entries(plain).map(([name, bytes]) => [name, new Uint8Array(bytes)]));
    const started = performance.now();
    const result = await window.cartpatch.run(args, files);
    const ms = performance.now() - started;
    const sinceNavigation = performance.now();  // performance.now() counts from the page's start
    return {...result, files: Object.fromEntries(Object.entries(result.files).map(([name, bytes]) => [name, [...bytes]])), ms, sinceNavigation};
  }, args, plain);
  for (const name of Object.keys(result.files)) result.files[name] = Buffer.from(result.files[name]);
  return result;
}

function exampleInputs() {
  return Object.fromEntries(EXAMPLE_INPUTS.map((name) => [name, fs.readFileSync(path.join(EXAMPLE_DIR, name))]));
}

before(async () => {
  fs.rmSync(OUT, {recursive: true, force: true});
  fs.mkdirSync(OUT, {recursive: true});
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--window-size=1200,900"],
    defaultViewport: {width: 1200, height: 900},
  });
  page = await openPage();
});

after(async () => {
  if (browser) await browser.close();
});

// ---------------------------------------------------------------- the tests

describe("the page file", () => {
  test("is one file of at most 2 MB that loads nothing else", () => {
    const html = fs.readFileSync(PAGE, "utf8");
    assert.ok(html.length <= MAX_PAGE_BYTES, `${html.length} bytes`);
    assert.doesNotMatch(html, /<script[^>]+src=|<link[^>]+href=|https?:\/\//i);
  });
});

describe("window.cartpatch.run", () => {
  // Measured first, on a page just loaded: the worker's start and the module's compile count.
  test("assembles the bundled example within 1 s of the first call, as the command line does", async () => {
    const fresh = await openPage();
    const result = await runInPage(EXAMPLE_ARGS, exampleInputs(), fresh);
    await fresh.close();
    console.log(`example, first call: ${result.ms.toFixed(0)} ms (${result.sinceNavigation.toFixed(0)} ms from the page's start)`);
    assert.ok(result.ms <= MAX_FIRST_RUN_MS, `first run took ${result.ms} ms`);
    const cli = runCli(EXAMPLE_ARGS, exampleInputs());
    assert.equal(result.status, cli.status);
    assert.equal(result.stderr, cli.stderr);
    assert.equal(result.stdout, cli.stdout);
    assertSameFiles(result.files, cli.files, "example");
    assert.deepEqual(result.removed, []);
  });

  test("gives the same result when run again in the same page", async () => {
    const first = await runInPage(EXAMPLE_ARGS, exampleInputs());
    const second = await runInPage(EXAMPLE_ARGS, exampleInputs());
    assert.equal(second.status, first.status);
    assert.equal(second.stderr, first.stderr);
    assertSameFiles(second.files, first.files, "second run");
  });

  test("names files outside the run's folder with .. and leaves unchanged inputs out", async () => {
    const inputs = {
      "rom.vec": Buffer.from("g GCE 1982\x80\xff"),
      "src/p.asm": Buffer.from(' name "../out/game"\n include "../inc/v.i"\n org 2\n fcb one\n'),
      "inc/v.i": Buffer.from("one equ 1\n"),
      "../out/keep.txt": Buffer.from("the folder the image goes to\n"),
    };
    const result = await runInPage(["-q", "rom.vec", "src/p.asm"], inputs);
    assert.equal(result.stderr, "");
    assert.equal(result.status, 0);
    assert.deepEqual(Object.keys(result.files), ["../out/game-patched.vec"]);
    assert.deepEqual([...result.files["../out/game-patched.vec"]], [...Buffer.from("g \x01CE 1982\x80\xff")]);
  });

  test("reports a fatal error, a usage error and --version as the command line does", async () => {
    const inputs = {"rom.vec": Buffer.from("not a cartridge"), "p.asm": Buffer.from(" nop\n")};
    for (const args of [["rom.vec", "p.asm"], ["--no-such-option", "rom.vec", "p.asm"], ["--version"], []]) {
      const page_result = await runInPage(args, inputs);
      const cli = runCli(args, inputs);
      assert.equal(page_result.status, cli.status, args.join(" "));
      assert.equal(page_result.stderr, cli.stderr, args.join(" "));
      assert.equal(page_result.stdout, cli.stdout, args.join(" "));
      assertSameFiles(page_result.files, cli.files, args.join(" "));
    }
  });

  test("refuses arguments, bytes and file names it cannot run", async () => {
    await assert.rejects(runInPage(["rom.vec"], {"/etc/rom.vec": Buffer.from("g GCE")}), /not a relative file name/);
    await assert.rejects(runInPage(["rom.vec"], {"../../dev/rom.vec": Buffer.from("g GCE")}), /not a file name/);
    const refusals = await page.evaluate(async () => Promise.all([
      window.cartpatch.run("rom.vec p.asm", {}).then(() => "ran", (error) => error.message),
      window.cartpatch.run(["rom.vec"], {"rom.vec": 42}).then(() => "ran", (error) => error.message),
    ]));
    assert.deepEqual(refusals, ["args must be an array of strings", '"rom.vec": not a Uint8Array']);
    // The page still runs after a refused call.
    assert.equal((await runInPage(["--version"], {})).status, 0);
  });

  test("takes at most 5 times the command line's time for a 20,000-line patch", async () => {
    const lines = [" org $0100"];
    for (let i = 0; lines.length < 20000; ++i)
      lines.push(`l${i} lda #${i & 0xff}`, ` sta $c880+${i % 64}`, ` ldx #l${i}`, ` bne l${i}`);
    const inputs = {"rom.vec": fs.readFileSync(path.join(EXAMPLE_DIR, "hello.vec")), "big.asm": Buffer.from(lines.join("\n") + "\n")};
    const args = ["-l", "-s", "rom.vec", "big.asm"];
    // The best of five on each side: a shared machine's load only ever adds time, and the
    // page's first runs of a new patch also wait for the browser to optimise the module.
    const runs = [];
    for (let i = 0; i < 5; ++i) runs.push({web: await runInPage(args, inputs), cli: runCli(args, inputs)});
    const best = (side) => runs.map((run) => run[side]).reduce((fastest, run) => run.ms < fastest.ms ? run : fastest);
    const web = best("web");
    const cli = best("cli");
    assert.equal(web.status, cli.status);
    assert.equal(web.stderr, cli.stderr);
    assertSameFiles(web.files, cli.files, "20,000 lines");
    console.log(`20,000 lines: page ${web.ms.toFixed(0)} ms, command line ${cli.ms.toFixed(0)} ms`);
    assert.ok(web.ms <= MAX_SLOWDOWN * cli.ms, `page ${web.ms} ms, command line ${cli.ms} ms`);
  });
});

// Waits until every name is a complete file in dir; returns their bytes.
async function downloaded(dir, names) {
  for (let tries = 0; tries < 100; ++tries) {
    const present = fs.existsSync(dir) ? fs.readdirSync(dir) : [];
    if (names.every((name) => present.includes(name)) && !present.some((name) => name.endsWith(".crdownload")))
      return Object.fromEntries(names.map((name) => [name, fs.readFileSync(path.join(dir, name))]));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`not downloaded: ${names.filter((name) => !fs.existsSync(path.join(dir, name))).join(", ")}`);
}

const textOf = (on, selector) => on.$eval(selector, (node) => node.textContent);

// Chooses files through the page's file input, as a person would.
async function chooseFiles(on, paths) {
  const chooser = await on.$("#choose-files");
  await chooser.uploadFile(...paths);
  await on.waitForFunction((count) => document.querySelectorAll("#file-table tbody tr").length === count, {}, paths.length);
}

async function clickRun(on) {
  await on.$eval("#status", (node) => node.textContent = "");
  await on.click("#run");
  await on.waitForFunction(() => document.getElementById("status").textContent !== "");
}

describe("the page's controls", () => {
  test("run the example, show its messages and maps, and download every output as the command line writes it", async () => {
    const ui = await openPage();
    const downloads = path.join(OUT, "downloads");
    const cdp = await ui.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
    await chooseFiles(ui, EXAMPLE_INPUTS.map((name) => path.join(EXAMPLE_DIR, name)));
    const roles = await ui.$$eval("#file-table tbody tr", (rows) => rows.map((row) => row.querySelector("select").value));
    assert.deepEqual(roles, ["rom", "patch", "other"]);  // vectrex.inc is included by the patch
    for (const name of ["list", "cycles", "symbols", "xref", "s19", "bin", "ips", "bps", "map"])
      await ui.click(`input[name=${name}]`);
    assert.equal(await textOf(ui, "#command-line"), ["cartpatch", ...EXAMPLE_ARGS].join(" "));

    await clickRun(ui);
    const cli = runCli(EXAMPLE_ARGS, exampleInputs());
    assert.equal(await textOf(ui, "#status"), "Exit status 0: success");
    assert.equal(await textOf(ui, "#messages"), cli.stderr);
    const names = await ui.$$eval("#output-table a[download]", (links) => links.map((link) => link.dataset.name));
    assert.deepEqual(names.sort(), Object.keys(cli.files).sort());
    for (const link of await ui.$$("#output-table a[download]")) await link.click();
    assertSameFiles(await downloaded(downloads, names), cli.files, "downloads");

    const tabs = await ui.$$eval("#view-tabs button", (buttons) => buttons.map((button) => button.textContent));
    assert.deepEqual(tabs, ["listing", "change map"]);
    assert.match(await textOf(ui, "#view-body"), /^0034 0100 bd f3 7a +\[ 8 \] draw +jsr +Print_Str_d/m);
    await ui.click("#view-tabs button:nth-child(2)");
    assert.equal(await ui.$$eval(".map-grid .map-row", (rows) => rows.length), 2);
    assert.ok(await ui.$$eval(".map-grid .map-cell.changed", (cells) => cells.length) > 0);
    await ui.screenshot({path: path.join(OUT, "screenshot.png"), fullPage: true});

    // Again, in the same page: the same messages and outputs.
    const outputs = await textOf(ui, "#output-table");
    await clickRun(ui);
    assert.equal(await textOf(ui, "#messages"), cli.stderr);
    assert.equal(await textOf(ui, "#output-table"), outputs);
    await ui.close();
  });

  test("a chosen folder brings its files under their paths inside it", async () => {
    const ui = await openPage();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "cartpatch-web-folder-"));
    const inputs = exampleInputs();
    const folder = {"hello.vec": inputs["hello.vec"], "hello_patch.asm": inputs["hello_patch.asm"],
      "lib/vectrex.inc": inputs["vectrex.inc"]};
    writeTree(path.join(dir, "game"), folder);
    await (await ui.$("#choose-folder")).uploadFile(path.join(dir, "game"));
    await ui.waitForFunction(() => document.querySelectorAll("#file-table tbody tr").length === 3);
    fs.rmSync(dir, {recursive: true, force: true});
    const rows = await ui.$$eval("#file-table tbody tr", (found) =>
        found.map((row) => [row.querySelector("code").textContent, row.querySelector("select").value]));
    assert.deepEqual(rows, [["hello.vec", "rom"], ["hello_patch.asm", "patch"], ["lib/vectrex.inc", "other"]]);
    await ui.type("input[name=includes]", "lib");
    const args = ["--include-dir=lib", "hello.vec", "hello_patch.asm"];
    assert.equal(await textOf(ui, "#command-line"), ["cartpatch", ...args].join(" "));
    await clickRun(ui);
    const cli = runCli(args, folder);
    assert.equal(cli.status, 0);
    assert.equal(await textOf(ui, "#status"), "Exit status 0: success");
    assert.equal(await textOf(ui, "#messages"), cli.stderr);
    const names = await ui.$$eval("#output-table a[download]", (links) => links.map((link) => link.dataset.name));
    assert.deepEqual(names, Object.keys(cli.files));
    await ui.close();
  });

  const BAD_PATCH = ["* a patch with an error", " org $20", " ldaa #1", " fcb undefined"];
  test("an error run shows its messages, links them to the source and offers no image", async () => {
    const ui = await openPage();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "cartpatch-web-ui-"));
    fs.copyFileSync(path.join(EXAMPLE_DIR, "hello.vec"), path.join(dir, "hello.vec"));
    fs.writeFileSync(path.join(dir, "bad.asm"), BAD_PATCH.join("\n") + "\n");
    await chooseFiles(ui, [path.join(dir, "hello.vec"), path.join(dir, "bad.asm")]);
    await ui.click("input[name=list]");
    await clickRun(ui);
    const cli = runCli(["-l", "hello.vec", "bad.asm"], readTree(dir));
    fs.rmSync(dir, {recursive: true, force: true});
    assert.notEqual(cli.status, 0);
    assert.match(await textOf(ui, "#status"), new RegExp(`^Exit status ${cli.status}: `));
    assert.equal(await textOf(ui, "#messages"), cli.stderr);
    const names = await ui.$$eval("#output-table a[download]", (links) => links.map((link) => link.dataset.name));
    assert.deepEqual(names.sort(), Object.keys(cli.files).sort());
    assert.ok(!names.some((name) => name.endsWith(".vec")), names.join(" "));

    const links = await ui.$$eval("#messages a.place", (found) => found.map((link) => link.textContent));
    assert.deepEqual(links, [...cli.stderr.matchAll(/"bad.asm", Line \d+/g)].map((match) => match[0]));
    await ui.click("#messages a.place");
    const line = Number(links[0].match(/\d+$/)[0]);
    assert.equal(await textOf(ui, "#view-tabs button.chosen"), "source: bad.asm");
    assert.equal(await textOf(ui, "#view-body .row.marked"), `${line}${BAD_PATCH[line - 1]}\n`);
    await ui.close();
  });

  test("report no error of the page's own", () => {
    assert.deepEqual(pageErrors, []);
  });
});

// The end-to-end cases: status, messages and files as recorded from the command line.
describe("the end-to-end cases", () => {
  const notApplicable = new Map(fs.readFileSync(path.join(SOURCE_DIR, "tests/web/not_applicable.txt"), "utf8")
      .split("\n").filter((line) => line && !line.startsWith("#")).map((line) => line.split(/\s+/, 1).concat(line)));
  for (const name of fs.readdirSync(CASES_DIR).sort()) {
    if (notApplicable.has(name)) continue;
    test(name, async () => {
      const dir = path.join(CASES_DIR, name);
      const expected = path.join(dir, "expected");
      const args = fs.readFileSync(path.join(dir, "args"), "utf8").split("\n").filter((line, i, all) => i < all.length - 1 || line);
      const inputs = readTree(dir, (file) => file === "args" || file.startsWith("expected/"));
      const result = await runInPage(args, inputs);
      const read = (file) => fs.existsSync(path.join(expected, file)) ? fs.readFileSync(path.join(expected, file), "utf8") : "";
      assert.equal(result.status, Number(read("status").trim()));
      assert.equal(result.stderr, read("stderr"));
      assert.equal(result.stdout, read("stdout"));
      const files = fs.existsSync(path.join(expected, "files")) ? readTree(path.join(expected, "files")) : {};
      assertSameFiles(result.files, files, name);
      assert.deepEqual(result.removed.sort(), read("removed").split("\n").filter(Boolean).sort());
    });
  }
});

// The as09 sources of the end-to-end tests, in every output mode: the page against the command line.
describe("the as09 sources", () => {
  const sources = path.join(SOURCE_DIR, "tests/e2e/as09/sources");
  const rom = Buffer.concat([Buffer.from("g GCE 1983\x80"), Buffer.alloc(0x2000 - 11, 0xff)]);
  for (const name of fs.readdirSync(sources).sort()) {
    test(name, async () => {
      const dir = path.join(sources, name);
      const inputs = {...readTree(dir, (file) => file === "expected.s19" || file === "patch_files"), "rom.vec": rom};
      const list = path.join(dir, "patch_files");
      const patches = fs.existsSync(list) ? fs.readFileSync(list, "utf8").split("\n").filter(Boolean) : ["main.asm"];
      const args = ["--syntax=as09", "-l", "-c", "-s", "-x", "-S", "-b", "--ips", "--bps", "-m", "rom.vec", ...patches];
      const web = await runInPage(args, inputs);
      const cli = runCli(args, inputs);
      assert.equal(web.status, cli.status);
      assert.equal(web.stderr, cli.stderr);
      assertSameFiles(web.files, cli.files, name);
    });
  }
});
