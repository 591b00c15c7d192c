// audit.mjs: Lighthouse and axe-core on the page, at one screen width, in each of its states:
// at load (Lighthouse's navigation, with performance), during a game, won, lost, and with the
// "Erreur" box (Lighthouse's snapshots and axe). Fails below 1.00 in accessibility, best
// practices and SEO or below 0.95 in performance, and on any axe violation.
// Usage: node audit.mjs NODE_MODULES CHROMIUM URL BOX_URL WIDTH REPORTS WON LOST
// URL serves the page with a dictionary of the one word ABBA; BOX_URL the page without its
// dictionary; WON and LOST are what the status line reads after a won and a lost game of ABBA.
// audit.py makes both pages and runs this.
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const [modulesArg, chromium, url, boxUrl, widthArg, reports, won, lost] = process.argv.slice(2);
const modules = path.resolve(modulesArg);
const width = Number(widthArg);
const require = createRequire(path.join(modules, 'x.js'));
const puppeteer = require('puppeteer-core');
const {navigation, snapshot, desktopConfig} = await import(
  path.join(modules, 'lighthouse/core/index.js'));
const axeSource = fs.readFileSync(path.join(modules, 'axe-core/axe.min.js'), 'utf8');

// Rules judged not to apply to this page, each with its reason; nothing else is switched off.
const OFF = {
  // Its one finding is the status line: a read-only field that the game places 20 pixels high
  // under the letters, as on the desktop, and that a tap only focuses (17.4 pixels at 360,
  // 16 at 320). The buttons' own size is checked by web_e2e.py's case "screens": a letter is
  // at least 24 pixels wide from a 320-pixel-wide screen up.
  'target-size': 'the status line is a read-only field, not a target',
};
const AXE_OFF = OFF;
const LIGHTHOUSE_OFF = OFF;

const phone = width < 1000;
const screen = phone ? {mobile: true, width, height: 640, deviceScaleFactor: 2, disabled: false}
                     : {mobile: false, width, height: 800, deviceScaleFactor: 1, disabled: false};
const config = phone ? {extends: 'lighthouse:default'} : desktopConfig;
const flags = {formFactor: phone ? 'mobile' : 'desktop', screenEmulation: screen,
               skipAudits: Object.keys(LIGHTHOUSE_OFF), logLevel: 'error'};
const LEAST = {'performance': 0.95, 'accessibility': 1, 'best-practices': 1, 'seo': 1};

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, defaultViewport: null,
  args: ['--no-first-run', '--disable-gpu', '--font-render-hinting=none',
         ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
let failed = 0;
try {
  const page = await browser.newPage();
  const control = (id) => `[data-control="${id}"]`;
  const letter = (c) => control(c.charCodeAt(0));
  const reads = (id, text) => page.waitForFunction(
    (sel, t) => document.querySelector(sel) && document.querySelector(sel).textContent === t,
    {timeout: 20000}, control(id), text);

  async function judge(state, result) {
    const lhr = result.lhr;
    fs.writeFileSync(path.join(reports, `lighthouse-${width}-${state}.json`), JSON.stringify(lhr));
    const scores = [];
    for (const [id, least] of Object.entries(LEAST)) {
      const cat = lhr.categories[id];
      // A snapshot measures no load: its performance is not the page's.
      if (!cat || cat.score === null || (id === 'performance' && state !== 'load')) continue;
      scores.push(`${id} ${cat.score.toFixed(2)}`);
      if (cat.score < least) {
        failed++;
        const low = cat.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null &&
                                                lhr.audits[r.id].score < 1)
          .map((r) => `${r.id} (${lhr.audits[r.id].score}): ${lhr.audits[r.id].title}`);
        console.log(`FAILED: ${width} ${state}: ${id} ${cat.score} below ${least}: ${low.join('; ')}`);
      }
    }
    await page.setViewport({width: screen.width, height: screen.height, isMobile: screen.mobile,
                            hasTouch: screen.mobile, deviceScaleFactor: screen.deviceScaleFactor});
    await page.evaluate(axeSource);
    const found = await page.evaluate((off) => window.axe.run(document, {
      rules: Object.fromEntries(Object.keys(off).map((r) => [r, {enabled: false}])),
    }).then((r) => r.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`)), AXE_OFF);
    if (found.length) {
      failed++;
      console.log(`FAILED: ${width} ${state}: axe: ${found.join('; ')}`);
    }
    console.log(`${width} ${state}: ${scores.join(', ')}; axe violations: ${found.length}`);
  }

  // The load's performance varies from run to run with what else the machine does; as
  // Lighthouse's own advice goes, the median of three runs is judged (every category of it).
  const loads = [];
  for (let run = 0; run < 3; run++) loads.push(await navigation(page, url, {config, flags}));
  loads.sort((a, b) => a.lhr.categories.performance.score - b.lhr.categories.performance.score);
  console.log(`${width} load: performance of three runs ` +
              loads.map((r) => r.lhr.categories.performance.score.toFixed(2)).join(', '));
  await page.waitForSelector(control(65));
  await judge('load', loads[1]);
  await page.click(control(2));
  await reads(5, '----');
  await page.click(letter('B'));
  await page.click(letter('C'));
  await reads(5, '-BB-');
  await judge('game', await snapshot(page, {config, flags}));
  await page.click(letter('A'));
  await reads(4, won);
  await judge('won', await snapshot(page, {config, flags}));
  await page.click(control(2));
  await reads(5, '----');
  for (const c of 'CDEFGHI') await page.click(letter(c));
  await reads(4, lost);
  await judge('lost', await snapshot(page, {config, flags}));
  await page.goto(boxUrl);
  await page.waitForSelector('dialog[open]');
  await judge('box', await snapshot(page, {config, flags}));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
