// Opens a page in the system's chromium through playwright-core, performs
// the given steps and prints, after the load and after each step, one JSON
// line with what every board of class "board" shows (with its game's
// evaluation bar and engine line, and whether its game is shown), and after
// the load also every move cell's ply and data-fen.
//
//   node drive_page.mjs PAGE PROFILE_DIR STEPS_JSON
//
// STEPS_JSON is an array of {"key": "ArrowRight"}, {"click": "<selector>"},
// {"select": "<selector>", "value": "3"} (an option of a select element) or
// {"screenshot": "FILE.png", "width": W, "height": H} (the window's top).
// A request for anything but the page's own file, a script error or a
// console error is printed as {"error": ...} and makes the exit status 1.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const [page, profile, stepsJson] = process.argv.slice(2);
const steps = JSON.parse(stepsJson);
const executablePath = process.env.QUILLORN_CHROMIUM || '/usr/bin/chromium';
let failed = false;
const fail = (error) => {
  failed = true;
  console.log(JSON.stringify({ error: String(error) }));
};

const context = await chromium.launchPersistentContext(profile, {
  executablePath,
  headless: true,
  // The sandbox cannot start as root.
  chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  viewport: { width: 1000, height: 900 },
});
try {
  const tab = context.pages()[0] || (await context.newPage());
  tab.setDefaultTimeout(10000);
  const url = pathToFileURL(page).href;
  await tab.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    fail(`the page asked for ${route.request().url()}`);
    return route.abort();
  });
  tab.on('pageerror', (error) => fail(`script error: ${error.message}`));
  tab.on('console', (message) => {
    if (message.type() === 'error') fail(`console error: ${message.text()}`);
  });
  await tab.goto(url);
  const report = async (step) => {
    const boards = await tab.$$eval('svg.board', (all) => all.map((board) => {
      const section = board.closest('section');
      const caption = section?.querySelector('.board-caption');
      const bar = section?.querySelector('.eval-bar');
      return {
        shown: section ? !section.hidden && section.offsetParent !== null : true,
        barEval: bar ? bar.getAttribute('data-eval') : null,
        barExpected: bar ? Number(bar.getAttribute('data-expected')) : null,
        barFill: bar ? bar.querySelector('.eval-fill').style.height : null,
        line: section?.querySelector('.best-line')?.textContent ?? null,
        fen: board.getAttribute('data-fen'),
        orientation: board.getAttribute('data-orientation'),
        // The square drawn at the bottom left: a1, or h8 on a flipped board.
        corner: Array.from(board.querySelectorAll('rect[data-square]'))
          .find((r) => r.getAttribute('x') === '0' && r.getAttribute('y') === '315')
          ?.getAttribute('data-square') ?? null,
        arrow: board.querySelector('g.best-arrow')?.getAttribute('data-move') ?? null,
        played: board.querySelectorAll('rect.played').length,
        judgement: board.querySelector('circle.judgement') !== null,
        pieces: board.querySelectorAll('text.piece').length,
        caption: caption ? caption.textContent : null,
      };
    }));
    const current = await tab.$$eval('.current[data-ply]',
      (cells) => cells.map((c) => Number(c.dataset.ply)));
    const line = { step, boards, current };
    if (step === 'load') {
      line.cells = await tab.$$eval('[data-ply][data-fen]', (cells) => cells.map((c) => ({
        game: Number(c.closest('section')?.dataset.game ?? 0),
        ply: Number(c.dataset.ply),
        fen: c.dataset.fen,
      })));
    }
    console.log(JSON.stringify(line));
  };
  await report('load');
  for (const step of steps) {
    if (step.key) {
      await tab.keyboard.press(step.key);
    } else if (step.select) {
      await tab.selectOption(step.select, step.value);
    } else if (step.screenshot) {
      await tab.setViewportSize({ width: step.width, height: step.height });
      await tab.evaluate(() => window.scrollTo(0, 0));
      await tab.screenshot({ path: step.screenshot });
    } else {
      await tab.click(step.click);
    }
    await report(step);
  }
} catch (error) {
  fail(error);
} finally {
  await context.close();
}
process.exit(failed ? 1 : 0);
