// The start on a slow phone network (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip, as the
// DevTools protocol holds Chromium's network to it): the menu shows before any level's content
// has come, within a generous cap and with less than the whole game travelled (the figures
// themselves: node web/measure.mjs --slow), and a level
// opened before its pack is here waits in the loading scene until the pack comes, even when
// the first fetch of it fails.
//
// Environment: as browser.test.mjs (FB_WEB_DIST, FB_WEB_SCREENSHOTS, CHROMIUM).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import * as level from "./level_phone.mjs";

const scenes = { loading: 1, dslr: 3 };
const slowNetwork = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6e6 / 8) | 0,
  uploadThroughput: (750e3 / 8) | 0,
};
// Far above the figure (about 2 s on a quiet machine, 3 s on a loaded one): only a start that
// waits on something besides the network passes it.
const firstFrameCapMs = 10000;
// What travels before the menu shows, counted by the browser (so not timing-bound): about
// 320 KB today with headers; the whole game, 446 KB and more, before the split.
const firstDownloadCap = 380000;

const store = level.savedStore({ AdsPopUp: 1, ConsentSet: 1 });

describe("the start on a slow phone network", { concurrency: false }, () => {
  let phone;
  let close;
  let heldPack = null; // the DSLR pack's request, held back until the test lets it go
  let dslrRequests = 0;

  before(async () => {
    ({ phone, close } = await level.openSeededPhone(store, undefined, async (page, cdp) => {
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", slowNetwork);
      await page.route("**/dslr.pack*", (route) => {
        dslrRequests += 1;
        // The first fetch fails (a lost connection): the game asks again a little later.
        if (dslrRequests === 1) return route.fulfill({ status: 503, body: "" });
        heldPack = route;
      });
    }));
  });

  after(async () => {
    if (close) await close();
  });

  it("shows the menu within the cap, before any pack is fetched", async () => {
    const timing = await phone.page.evaluate(() => {
      const firstFrame = window.fixbench.firstFrameAt;
      const entries = [
        ...performance.getEntriesByType("navigation"),
        ...performance.getEntriesByType("resource"),
      ];
      return {
        firstFrame,
        before: entries
          .filter((entry) => entry.startTime < firstFrame)
          .reduce((sum, entry) => sum + entry.transferSize, 0),
        packs: entries
          .filter((entry) => /\.pack(\?|$)/.test(entry.name))
          .map((entry) => entry.startTime),
      };
    });
    assert.ok(
      timing.firstFrame < firstFrameCapMs,
      `first frame at ${timing.firstFrame.toFixed(0)} ms`
    );
    assert.ok(timing.before > 0 && timing.before < firstDownloadCap, `${timing.before} B first`);
    for (const start of timing.packs) assert.ok(start > timing.firstFrame, "a pack before the menu");
    assert.deepEqual(phone.errors, []);
  });

  it("holds the DSLR level in the loading scene until its pack comes", async () => {
    await level.toSelection(phone);
    await phone.tapAt((await phone.probe("Canvas/DSLR")).touch);
    await phone.waitForScene(scenes.loading);
    // The loading scene's own two seconds, and more: the level waits for its pack.
    await phone.waitGame(3);
    assert.equal((await phone.state()).scene, scenes.loading, "the level opened without its pack");
    while (!heldPack) await phone.frames(5);
    assert.equal(dslrRequests, 2, "the pack was asked for again after the failed fetch");
    assert.ok(
      phone.warnings.some((line) => line.includes("dslr.pack did not come")),
      "the failed fetch is told on the console"
    );
    await heldPack.continue();
    await phone.waitForScene(scenes.dslr);
    // The browser's own line for the failed fetch is the only error.
    const others = phone.errors.filter((line) => !line.startsWith("Failed to load resource"));
    assert.deepEqual(others, []);
  });
});
