// The site as an app: after one visit the game plays with no network at all, a new build
// published on the server is taken on the next visit (and then plays offline in its turn), and
// where the browser gives the page no service worker the game plays as before.
//
// Each test serves its own copy of the web build from a temporary folder, so that it can take
// the server away and publish a new build there. Environment: FB_WEB_DIST (default web/dist),
// CHROMIUM.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser, Phone, phoneProfile } from "./phone.mjs";
import { decodePng } from "./png.mjs";
import { parseScript, playScript } from "./sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, "..");
const dist = process.env.FB_WEB_DIST || join(web, "dist");

const scenes = { menu: 0, selection: 2, dslr: 3 };
const script = (name) => readFileSync(join(here, "scripts", name), "utf8");
const firstStart = parseScript(script("menu_to_selection.txt"));

// A copy of the site that a test may change and take offline.
class Site {
  constructor() {
    this.dir = mkdtempSync(join(tmpdir(), "fixbench-site-"));
    cpSync(dist, this.dir, { recursive: true });
    this.port = 0;
    this.server = null;
  }

  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  async start() {
    const { server, port } = await serve({ dir: this.dir, port: this.port });
    this.server = server;
    this.port = port;
  }

  // Nothing answers on the site's address any more (the browser's offline switch does not
  // reach a service worker's own requests; a server that is gone does).
  async stop() {
    const closed = new Promise((resolve) => this.server.close(resolve));
    this.server.closeAllConnections();
    await closed;
    this.server = null;
  }

  // The game's files and their versions, as the page names them.
  files() {
    const page = readFileSync(join(this.dir, "index.html"), "utf8");
    const json = page.match(/id="fixbench-files">(.*?)<\/script>/s);
    assert.ok(json, "index.html lists the game's files");
    return JSON.parse(json[1]);
  }

  // Publishes a new build as the build does: the game's script changed (it marks the page it
  // runs in), then the site assembled again from it by make_dist.cmake.
  publishNewBuild(mark) {
    const build = mkdtempSync(join(tmpdir(), "fixbench-build-"));
    try {
      for (const name of Object.keys(this.files())) {
        cpSync(join(this.dir, name), join(build, name));
      }
      const script = join(build, "fixbench.js");
      // First: the runtime's start leaves the script by an exception once the game's loop runs.
      writeFileSync(script, `window.fixbenchBuild = "${mark}";\n${readFileSync(script, "utf8")}`);
      const made = spawnSync(
        "cmake",
        [
          `-DBUILD_DIR=${build}`,
          `-DWEB_DIR=${web}`,
          `-DOUT=${this.dir}`,
          "-P",
          join(web, "cmake", "make_dist.cmake"),
        ],
        { encoding: "utf8" }
      );
      assert.equal(made.status, 0, `make_dist.cmake failed:\n${made.stdout}${made.stderr}`);
    } finally {
      rmSync(build, { recursive: true, force: true });
    }
  }

  remove() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// Resolves once `question` (run in the page, maybe async) answers true; asked again every few
// frames. A safety cap on the wall clock only keeps a broken build from hanging the suite.
async function until(phone, what, question, argument) {
  const capAt = Date.now() + 120000;
  while (!(await phone.page.evaluate(question, argument))) {
    assert.ok(Date.now() < capAt, `still waiting for ${what}`);
    await phone.frames(5);
  }
}

// Resolves once the site's service worker is active: its install (which keeps every file) is
// done.
const untilKept = (phone) =>
  until(phone, "the service worker", async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === "activated");
  });

// The game's caches, each as the list of addresses it holds.
function caches(phone) {
  return phone.page.evaluate(async () => {
    const out = {};
    for (const name of await window.caches.keys()) {
      const cache = await window.caches.open(name);
      out[name] = (await cache.keys()).map((request) => request.url).sort();
    }
    return out;
  });
}

// The addresses a cache must hold for the build the page of `files` names.
function keptAddresses(site, files) {
  return [
    site.url,
    ...Object.entries(files).map(([name, file]) => `${site.url}${name}?v=${file.v}`),
  ].sort();
}

// Resolves once the game's only cache holds exactly `addresses`.
const untilOnlyCache = (phone, addresses) =>
  until(
    phone,
    "the only cache to hold the new build",
    async (wanted) => {
      const names = await window.caches.keys();
      if (names.length !== 1) return false;
      const held = (await (await window.caches.open(names[0])).keys()).map((r) => r.url).sort();
      return JSON.stringify(held) === JSON.stringify(wanted);
    },
    addresses
  );

async function playToSelectionByPlayButton(phone) {
  await phone.waitGame(2.5); // the play button glides in
  await phone.tapAt((await phone.probe("Play Button")).touch);
  await phone.waitForScene(scenes.selection);
}

function assertNoErrors(phone) {
  assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
}

describe("the game kept on the phone", { concurrency: false }, () => {
  let site;
  let browser;
  let context;

  const goOffline = async () => {
    await context.setOffline(true);
    await site.stop();
  };
  const goOnline = async () => {
    await site.start();
    await context.setOffline(false);
  };

  before(async () => {
    site = new Site();
    await site.start();
    browser = await launchBrowser();
    context = await browser.newContext(phoneProfile);
  });

  after(async () => {
    if (browser) await browser.close();
    if (site.server) await site.stop();
    site.remove();
  });

  it("plays with no network after one visit: from the menu into a level", async () => {
    const first = await Phone.openIn(context, site.url);
    await untilKept(first);
    assert.deepEqual(Object.values(await caches(first)), [keptAddresses(site, site.files())]);
    assertNoErrors(first);
    await first.closeTab();

    await goOffline();
    const offline = await Phone.openIn(context, site.url);
    assert.equal((await offline.state()).scene, scenes.menu);
    // The first visit saved the store, so this is not a first start: no privacy panel.
    await playToSelectionByPlayButton(offline);
    assert.ok(offline.lines.includes("sound Playbtn"), "the play button was pressed");
    // The level's scene and art came in a pack after the first visit's menu: kept as well.
    await offline.waitGame(0.5);
    await offline.tapAt((await offline.probe("Canvas/DSLR")).touch);
    await offline.waitForScene(scenes.dslr);
    assertNoErrors(offline);
    await offline.closeTab();
  });

  it("takes a new build on the next visit, drops the old one, and plays it offline", async () => {
    const oldFiles = site.files();
    await goOnline();
    site.publishNewBuild("second");
    const newFiles = site.files();
    assert.notEqual(newFiles["fixbench.js"].v, oldFiles["fixbench.js"].v, "a new version");

    // The old worker still answers this visit, but the page comes from the network: the new
    // build plays at once. Its worker then replaces the old one and its files (Chromium looks
    // for a new worker about a minute after the visit).
    const next = await Phone.openIn(context, site.url);
    assert.equal(await next.page.evaluate(() => window.fixbenchBuild), "second");
    await untilOnlyCache(next, keptAddresses(site, newFiles));
    assertNoErrors(next);
    await next.closeTab();

    await goOffline();
    const offline = await Phone.openIn(context, site.url);
    assert.equal(await offline.page.evaluate(() => window.fixbenchBuild), "second");
    await playToSelectionByPlayButton(offline);
    assertNoErrors(offline);
    await offline.closeTab();
  });
});

describe("the app's manifest", () => {
  // Headless contexts are private windows, which never install: that alone may stand in the way.
  it("parses, lets the browser offer to install, and names icons of their sizes", async () => {
    const { server, url } = await serve({ dir: dist });
    const browser = await launchBrowser();
    try {
      const phone = await Phone.open(browser, url);
      const manifest = await phone.cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, [], "the browser's complaints about the manifest");
      const { installabilityErrors } = await phone.cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(
        installabilityErrors.filter((e) => e.errorId !== "in-incognito"),
        [],
        "what keeps the browser from offering to install the game"
      );
      for (const icon of JSON.parse(manifest.data).icons) {
        const image = decodePng(readFileSync(join(dist, icon.src)));
        assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
      }
      await phone.close();
    } finally {
      await browser.close();
      server.close();
    }
  });
});

describe("with no service worker, the game plays the same", { concurrency: false }, () => {
  // A name for this machine that is not its own address: a plain http:// address of the
  // network, as a phone opens it, is not a secure context.
  const lanName = "fixbench-lan.test";
  let site;
  let browser;

  before(async () => {
    site = new Site();
    await site.start();
    browser = await launchBrowser([`--host-resolver-rules=MAP ${lanName} 127.0.0.1`]);
  });

  after(async () => {
    if (browser) await browser.close();
    if (site.server) await site.stop();
    site.remove();
  });

  const notKeptWarning = "fixbench: the game is not kept for offline play";
  // In order: the second takes the worker's script away.
  const cases = [
    {
      what: "on a plain http:// address of the network",
      url: () => `http://${lanName}:${site.port}/`,
      secure: false,
      kept: "no workers",
    },
    {
      what: "when the worker's script cannot be had",
      prepare: () => unlinkSync(join(site.dir, "service-worker.js")),
      url: () => site.url,
      secure: true,
      kept: "refused",
    },
  ];
  for (const c of cases) {
    it(c.what, async () => {
      if (c.prepare) c.prepare();
      const phone = await Phone.open(browser, c.url());
      assert.equal(await phone.page.evaluate(() => window.isSecureContext), c.secure);
      await playScript(phone, firstStart);
      await phone.waitForScene(scenes.selection);
      // Chromium itself reports the worker's missing script as an error on the console.
      const browserSays = /^A bad HTTP response code \(404\) was received when fetching the script/;
      if (c.kept === "refused") phone.errors = phone.errors.filter((e) => !browserSays.test(e));
      assertNoErrors(phone);
      const notKept = (w) => w.startsWith(notKeptWarning);
      if (c.kept === "refused") {
        if (!phone.warnings.some(notKept)) {
          await phone.page.waitForEvent("console", { predicate: (m) => notKept(m.text()) });
        }
      } else {
        assert.deepEqual(phone.warnings.filter(notKept), []);
      }
      assert.equal(
        await phone.page.evaluate(() =>
          navigator.serviceWorker ? navigator.serviceWorker.getRegistration() : "no workers"
        ),
        c.kept === "refused" ? undefined : "no workers"
      );
      await phone.close();
    });
  }
});
