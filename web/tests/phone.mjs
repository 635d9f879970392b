// A phone for the browser tests: Debian's Chromium through playwright-core, sized and touched
// like a phone held sideways (844 x 390 CSS px, pixel ratio 2, touch only), with the page's
// console collected and a finger driven through the DevTools protocol's touch events.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

export const phoneProfile = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

// Chromium as $CHROMIUM names it, else the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Nothing but the page under test talks to the network.
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Phone {
  static async open(browser, url) {
    const context = await browser.newContext(phoneProfile);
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
      timeout: 20000,
    });
    return this.page.evaluate(() => window.fixbench.firstFrameAt);
  }

  async close() {
    await this.context.close();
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

  async waitForScene(scene, timeoutMs = 15000) {
    await this.page.waitForFunction((s) => window.fixbench.state().scene === s, scene, {
      timeout: timeoutMs,
    });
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

  // --- The finger, in CSS pixels of the viewport (the canvas covers all of it).
  async touchStart(point) {
    this.touching = true;
    this.lastPoint = point;
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchStart",
      touchPoints: [{ x: point.x, y: point.y, id: 1 }],
    });
  }

  async touchMove(point) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: [{ x: point.x, y: point.y, id: 1 }],
    });
  }

  async touchEnd() {
    this.touching = false;
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async tapAt(point) {
    await this.touchStart(point);
    await this.frames(1);
    await this.touchEnd();
  }

  // Moves the held finger to wherever `where()` says, re-asked at every step, over `seconds`;
  // stops early once `done()` holds. Resolves to whether it did.
  async glide(where, seconds, done = async () => false) {
    const from = this.lastPoint || (await where());
    const steps = Math.max(1, Math.round(seconds * 60));
    const started = Date.now();
    for (let i = 1; i <= steps; ++i) {
      const to = await where();
      const t = i / steps;
      const point = { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t };
      await this.touchMove(point);
      this.lastPoint = point;
      if (await done()) return true;
      const due = started + (seconds * 1000 * i) / steps;
      if (due > Date.now()) await sleep(due - Date.now());
    }
    return false;
  }

  // Keeps the finger on wherever `where()` says until `done()` holds or `seconds` pass.
  async hold(where, seconds, done) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await done()) return true;
      const point = await where();
      await this.touchMove(point);
      this.lastPoint = point;
      await sleep(16);
    }
    return done();
  }

  async screenshot(path) {
    return this.page.screenshot({ path });
  }
}
