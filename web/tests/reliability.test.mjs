// What keeps the web game playable and its progress kept when things go wrong around it: the
// page's Content-Security-Policy, damaged copies in the offline cache, a script cut short, an
// address naming no scene, a second tab of the game saving beside this one, and the browser
// killed just after a save.
//
// Environment: FB_WEB_DIST (default web/dist), CHROMIUM.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { chromium } from "playwright-core";

import { serve } from "../serve.mjs";
import { savedStore } from "./level_phone.mjs";
import { findChromium, launchBrowser, Phone, phoneProfile, savedItems } from "./phone.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");

const files = JSON.parse(
  readFileSync(join(dist, "index.html"), "utf8").match(/id="fixbench-files">(.*?)<\/script>/s)[1]
);

// Resolves once `question` (run in the page) answers true; the wall-clock cap only keeps a
// broken build from hanging the suite.
async function until(page, what, question, argument) {
  const capAt = Date.now() + 120000;
  while (!(await page.evaluate(question, argument))) {
    assert.ok(Date.now() < capAt, `still waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

// The kept copy of `name`, checked against the SHA-256 the page names; null when none is kept.
function keptIsIntact(page, name) {
  return page.evaluate(
    async ([address, wanted]) => {
      for (const cacheName of await caches.keys()) {
        const kept = await (await caches.open(cacheName)).match(address);
        if (!kept) continue;
        const digest = await crypto.subtle.digest("SHA-256", await kept.arrayBuffer());
        const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0"));
        return hex.join("") === wanted;
      }
      return null;
    },
    [new URL(`${name}?v=${files[name].v}`, page.url()).href, files[name].sha256]
  );
}

describe("the web game when things go wrong", { concurrency: false }, () => {
  let server;
  let browser;

  before(async () => {
    server = await serve({ dir: dist });
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("runs under a Content-Security-Policy with no inline script source, from page and server",
     async () => {
    const response = await fetch(server.url);
    const header = response.headers.get("content-security-policy");
    const page = await response.text();
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
    assert.ok(meta, "the page carries its policy");
    assert.ok(header && header.startsWith(meta[1]), `the server sends it too: ${header}`);
    for (const policy of [header, meta[1]]) {
      const scripts = policy.split(";").find((d) => d.trim().startsWith("script-src"));
      assert.ok(scripts && !scripts.includes("unsafe-inline") && !scripts.includes("'unsafe-eval'"),
                scripts);
    }
    assert.doesNotMatch(page, /\.text\s*=\s*new TextDecoder/, "no script is run from its text");

    const context = await browser.newContext(phoneProfile);
    await context.addInitScript(() => {
      window.violations = [];
      document.addEventListener("securitypolicyviolation", (e) =>
        window.violations.push(`${e.violatedDirective} ${e.blockedURI}`)
      );
    });
    const phone = await Phone.openIn(context, server.url);
    await phone.waitGame(1);
    assert.deepEqual(await phone.page.evaluate(() => window.violations), []);
    assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
    await context.close();
  });

  for (const name of ["fixbench.js", "fixbench.wasm", "fixbench.data"]) {
    it(`plays on when the kept ${name} is damaged, and keeps it whole again`, async () => {
      const context = await browser.newContext(phoneProfile);
      const phone = await Phone.openIn(context, server.url);
      await until(phone.page, "the files kept for offline play", async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !!(registration && registration.active && registration.active.state === "activated");
      });
      await until(phone.page, `${name} kept`, async (n) => (await caches.keys()).length > 0, name);
      assert.equal(await keptIsIntact(phone.page, name), true);
      // Cut to half, as a phone that ran out of room or was switched off while writing leaves it.
      await phone.page.evaluate(async (address) => {
        for (const cacheName of await caches.keys()) {
          const cache = await caches.open(cacheName);
          const kept = await cache.match(address);
          if (!kept) continue;
          const bytes = await kept.arrayBuffer();
          await cache.put(address, new Response(bytes.slice(0, bytes.byteLength >> 1), kept));
        }
      }, new URL(`${name}?v=${files[name].v}`, server.url).href);
      assert.equal(await keptIsIntact(phone.page, name), false, "the damage is in place");

      phone.errors.length = 0;
      await phone.reload();
      await phone.waitGame(0.5);
      assert.deepEqual(phone.errors, [], "the game started as if nothing had happened");
      assert.equal(await keptIsIntact(phone.page, name), true, "the kept copy is whole again");
      await context.close();
    });
  }

  it("says so when the game's script arrives cut short, and Try again drops the kept files",
     async () => {
    const context = await browser.newContext(phoneProfile);
    const page = await context.newPage();
    await page.route("**/fixbench.js*", async (route) => {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      await route.fulfill({ response, body: body.subarray(0, body.length >> 1) });
    });
    await page.goto(server.url);
    await page.waitForSelector("#loader-again", { state: "visible", timeout: 60000 });
    const status = await page.evaluate(() => document.getElementById("loader-status").textContent);
    assert.match(status, /cannot start[\s\S]*fixbench\.js cannot be run/);

    await page.evaluate(() => caches.open("fixbench-damaged"));
    await page.unroute("**/fixbench.js*");
    await page.click("#loader-again");
    await page.waitForFunction(() => window.fixbench && fixbench.firstFrameAt, null, {
      timeout: 120000,
    });
    assert.ok(!(await page.evaluate(() => caches.keys())).includes("fixbench-damaged"));
    await context.close();
  });

  it("opens the menu when the address names a scene the game does not have", async () => {
    const context = await browser.newContext(phoneProfile);
    const phone = await Phone.openIn(context, `${server.url}?scene=10`);
    assert.equal((await phone.state()).scene, 0);
    assert.ok(phone.warnings.some((w) => w.includes("there is no scene 10")), phone.warnings);
    await phone.reload();
    assert.equal((await phone.state()).scene, 0, "and again on every reload");
    await context.close();
  });

  it("takes in what another tab of the game saved", async () => {
    const context = await browser.newContext(phoneProfile);
    const first = await Phone.openIn(context, server.url);
    const second = await Phone.openIn(context, server.url);
    // The second tab finished the mobile: it saves, and tells the other tabs, as the game does.
    const saved = savedStore({ AdsPopUp: 1, ConsentSet: 1, Laptop: 3 });
    await second.page.evaluate(
      (text) =>
        new Promise((resolve) => {
          const tx = fixbench.saves.db.transaction("saves", "readwrite");
          tx.objectStore("saves").put(text, "fixbench.store");
          tx.oncomplete = () => {
            fixbench.saves.channel.postMessage("fixbench.store");
            resolve();
          };
        }),
      saved
    );
    await until(first.page, "the other tab's unlock", () => fixbench.store().Laptop === 3);
    assert.equal((await second.store()).Laptop, undefined, "the second tab's game never saw it");
    await context.close();
  });

  it("keeps a save when the browser is killed half a second after it", async () => {
    const profile = mkdtempSync(join(tmpdir(), "fixbench-profile-"));
    // A browser of its own on a profile on disk, so that it can be killed as a phone's system
    // kills it, and started again on what it left.
    const start = async () => {
      const child = spawn(
        findChromium(),
        [
          "--headless=new",
          `--user-data-dir=${profile}`,
          "--remote-debugging-port=0",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          // As playwright launches it: the sandbox cannot run as root.
          ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
          "about:blank",
        ],
        // A process group of its own: the launcher script and every browser process are
        // killed at once.
        { stdio: ["ignore", "ignore", "pipe"], detached: true }
      );
      const endpoint = await new Promise((resolve, reject) => {
        let text = "";
        child.stderr.on("data", (chunk) => {
          text += chunk;
          const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
          if (found) resolve(found[1]);
        });
        child.on("exit", () => reject(new Error(`the browser ended:\n${text}`)));
      });
      const connected = await chromium.connectOverCDP(endpoint);
      const page = await connected.contexts()[0].newPage();
      return { child, connected, page };
    };
    try {
      const before = await start();
      const warnings = [];
      let savedAt = null;
      before.page.on("console", (m) => {
        if (m.text() === "store AdsPopUp=1" && savedAt === null) savedAt = Date.now();
        if (m.type() === "warning") warnings.push(m.text());
      });
      await before.page.goto(server.url);
      // The first start's save, as an unlock is saved: on disk once IndexedDB says it is.
      await until(before.page, "the save on disk", () =>
        Boolean(window.fixbench && fixbench.saves && fixbench.saves.committed >= 1)
      );
      assert.ok(savedAt !== null, "the game saved");
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, savedAt + 500 - Date.now())));
      const gone = new Promise((resolve) => before.child.on("exit", resolve));
      process.kill(-before.child.pid, "SIGKILL");
      await gone;
      await before.connected.close().catch(() => {});

      const after = await start();
      try {
        await after.page.goto(server.url);
        await after.page.waitForFunction(() => window.fixbench && fixbench.firstFrameAt, null, {
          timeout: 120000,
        });
        assert.equal(await after.page.evaluate(() => fixbench.store().AdsPopUp), 1);
        assert.equal(
          await after.page.evaluate(() => fixbench.probe("Canvas/Policy Panel").active),
          false,
          "not a first start again"
        );
        assert.deepEqual(warnings.filter((w) => w.includes("not saved")), []);
      } finally {
        const ended = new Promise((resolve) => after.child.on("exit", resolve));
        process.kill(-after.child.pid, "SIGKILL");
        await ended;
        await after.connected.close().catch(() => {});
      }
    } finally {
      // The killed browser's last processes may still be leaving files behind for a moment:
      // what cannot be removed yet stays in the temporary folder.
      try {
        rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch {
        // left for the system's cleaning of temporary files
      }
    }
  });
});
