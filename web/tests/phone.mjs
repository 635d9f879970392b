// A phone for the browser tests: Debian's Chromium through playwright-core, sized and touched
// like a phone held sideways (844 x 390 CSS px, pixel ratio 2, touch only), with the page's
// console collected and a finger driven through the DevTools protocol's touch events.
import { chromium } from "playwright-core";
import { findChromium } from "./prerequisites.mjs";

export { findChromium };

export const phoneProfile = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

// The game's saved items in the page's IndexedDB ({ "fixbench.store": text, ... }).
export function savedItems(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const opening = indexedDB.open("fixbench", 1);
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const out = {};
          const tx = opening.result.transaction("saves", "readonly");
          const cursor = tx.objectStore("saves").openCursor();
          cursor.onsuccess = () => {
            if (!cursor.result) return;
            out[cursor.result.key] = cursor.result.value;
            cursor.result.continue();
          };
          tx.oncomplete = () => {
            opening.result.close();
            resolve(out);
          };
        };
      })
  );
}

export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Nothing but the page under test talks to the network.
    args: [
      "--disable-background-networking",
      "--disable-component-update",
      "--no-first-run",
      ...extraArgs,
    ],
  });
}

// Waits on the game's own clock carry this wall-clock cap as a safety net only: a busy machine
// draws fewer frames, and the game's clock runs slower with them.
const wallClockCap = (seconds) => 60000 + seconds * 30000;

export class Phone {
  static async open(browser, url) {
    return Phone.openIn(await browser.newContext(phoneProfile), url);
  }

  // A new tab in `context`: a later visit of the same phone, with the site's storage, caches and
  // service worker as the earlier ones left them. Close it with closeTab().
  static async openIn(context, url) {
    const page = await context.newPage();
    const phone = new Phone(context, page, await context.newCDPSession(page));
    await phone.load(url);
    return phone;
  }

  constructor(context, page, cdp) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.lines = []; // console.log lines of the game: "scene 2", "sound Click", ...
    this.warnings = [];
    this.errors = []; // console errors and uncaught exceptions
    this.touching = false;
    this.thumb = null;
    page.on("console", (message) => {
      const text = message.text();
      if (message.type() === "error") this.errors.push(text);
      else if (message.type() === "warning") this.warnings.push(text);
      else if (message.type() === "log") this.lines.push(text);
    });
    page.on("pageerror", (error) => this.errors.push(`uncaught: ${error.message}`));
  }

  // Loads the page and waits for its first frame; resolves to the first frame's time in ms
  // after navigation started.
  async load(url) {
    await this.page.goto(url);
    return this.waitForFirstFrame();
  }

  async reload() {
    this.touching = false;
    await this.page.reload();
    return this.waitForFirstFrame();
  }

  async waitForFirstFrame() {
    await this.page.waitForFunction(() => window.fixbench && window.fixbench.firstFrameAt, null, {
      timeout: 120000,
    });
    return this.page.evaluate(() => window.fixbench.firstFrameAt);
  }

  async close() {
    await this.context.close();
  }

  async closeTab() {
    await this.page.close();
  }

  state() {
    return this.page.evaluate(() => window.fixbench.state());
  }

  store() {
    return this.page.evaluate(() => window.fixbench.store());
  }

  probe(path) {
    return this.page.evaluate((p) => window.fixbench.probe(p), path);
  }

  // Where an item belongs and the open drop targets that take it now (object paths).
  targets(path) {
    return this.page.evaluate((p) => window.fixbench.targets(p), path);
  }

  async waitForScene(scene, timeoutMs = 120000) {
    await this.page.waitForFunction((s) => window.fixbench.state().scene === s, scene, {
      timeout: timeoutMs,
    });
  }

  // The game's clock (real time as the game counts it: the sum of its frame steps).
  async clock() {
    return (await this.state()).realTime;
  }

  // Resolves once the game's clock has reached `time`.
  async untilClock(time) {
    await this.page.waitForFunction((t) => window.fixbench.state().realTime >= t, time, {
      timeout: wallClockCap(Math.max(0, time - (await this.clock()))),
      polling: "raf",
    });
  }

  // Resolves after `seconds` of the game's clock, however long the machine takes to draw them.
  async waitGame(seconds) {
    await this.untilClock((await this.clock()) + seconds);
  }

  // Resolves after the page has drawn `count` more frames.
  async frames(count = 1) {
    await this.page.evaluate(
      (n) =>
        new Promise((resolve) => {
          const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
          requestAnimationFrame(step);
        }),
      count
    );
  }

  // --- The finger, in CSS pixels of the viewport (the canvas covers all of it). A thumb may rest
  // on the screen meanwhile (restThumb): every event then lists it too, as a phone reports all
  // the touches that are down.
  resting() {
    return this.thumb ? [{ x: this.thumb.x, y: this.thumb.y, id: 9 }] : [];
  }

  async restThumb(point) {
    this.thumb = point;
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchStart",
      touchPoints: this.resting(),
    });
  }

  async liftThumb() {
    this.thumb = null;
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async touchStart(point) {
    this.touching = true;
    this.lastPoint = point;
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchStart",
      touchPoints: [{ x: point.x, y: point.y, id: 1 }, ...this.resting()],
    });
  }

  async touchMove(point) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: [{ x: point.x, y: point.y, id: 1 }, ...this.resting()],
    });
  }

  // The protocol's end event lifts every point at once: with a thumb resting, the thumb lands on
  // the bar again right after, so it is down whenever the finger goes down.
  async touchEnd() {
    this.touching = false;
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    if (this.thumb) {
      await this.cdp.send("Input.dispatchTouchEvent", {
        type: "touchStart",
        touchPoints: this.resting(),
      });
    }
  }

  async tapAt(point) {
    await this.touchStart(point);
    await this.frames(1);
    await this.touchEnd();
  }

  // Moves the held finger to wherever `where()` says, re-asked every frame, over `seconds` of the
  // game's clock: each frame it is as far along as the clock (a slow machine's long frames take
  // longer strides, not more time); stops early once `done()` holds. Resolves to whether it did.
  async glide(where, seconds, done = async () => false) {
    const from = this.lastPoint || (await where());
    const started = await this.clock();
    const capAt = Date.now() + wallClockCap(seconds);
    for (let t = 0; t < 1 && Date.now() < capAt; ) {
      await this.frames(1);
      t = seconds > 0 ? Math.min(1, ((await this.clock()) - started) / seconds) : 1;
      // A target gone in the meantime (it took the item and went) leaves the finger where it is.
      const to = (await where()) || this.lastPoint || from;
      const point = { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t };
      await this.touchMove(point);
      this.lastPoint = point;
      if (await done()) return true;
    }
    return false;
  }

  // Keeps the finger on wherever `where()` says until `done()` holds or `seconds` of the game's
  // clock pass (a frame at a time).
  async hold(where, seconds, done) {
    const until = (await this.clock()) + seconds;
    const capAt = Date.now() + wallClockCap(seconds);
    while ((await this.clock()) < until && Date.now() < capAt) {
      if (await done()) return true;
      const point = (await where()) || this.lastPoint;
      await this.touchMove(point);
      this.lastPoint = point;
      await this.frames(1);
    }
    return done();
  }

  async screenshot(path) {
    return this.page.screenshot({ path });
  }
}
