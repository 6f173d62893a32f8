import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chooseLayout, placeScreen, pixelStep, SIDE_PANEL } from '../../page/layout.js';

const DOTS = { width: 720, height: 400 };

test('the layout that gives the screen the most room', () => {
  const cases = [
    // width, height, natural, least -> layout
    [390, 844, 360, 100, 'below'],   // upright: full width, the keys in the height below
    [568, 320, 300, 100, 'side'],    // on its side: the screen keeps the height
    [320, 320, 350, 100, 'below'],   // square and small: a narrow column would shrink it most
    [1024, 768, 300, 100, 'side'],   // a tablet with keys
    [1280, 900, 80, 80, 'below'],    // a desktop: its buttons below for a few pixels' gain
  ];
  for (const [width, height, natural, least, layout] of cases) {
    const l = chooseLayout({ width, height, aspect: 4 / 3, natural, least });
    assert.equal(l.layout, layout, `${width} x ${height}`);
    if (layout === 'side') assert.ok(l.panelWidth >= SIDE_PANEL, `${width} x ${height}: ${l.panelWidth}`);
    else assert.ok(height - l.stageHeight >= Math.min(least, height), `${width} x ${height}: ${l.stageHeight}`);
  }
  // Upright the screen takes the whole width.
  assert.equal(chooseLayout({ width: 390, height: 844, aspect: 4 / 3, natural: 360, least: 100 }).stageHeight, 292.5);
});

test('the screen on whole device pixels, centred, never past its box', () => {
  for (const dpr of [1, 1.5, 2, 2.625, 3]) {
    for (const box of [{ left: 0, top: 0, width: 390, height: 292.5 },
      { left: 10.3, top: 7.7, width: 844.1, height: 390 }, { left: 0, top: 0, width: 320, height: 192 }]) {
      const at = placeScreen(box, 4 / 3, dpr, DOTS);
      const whole = (v) => Math.abs(v * dpr - Math.round(v * dpr)) < 1e-6;
      const units = (v) => Math.abs(v * 64 - Math.round(v * 64)) < 1e-6;
      for (const v of [box.left + at.left, box.top + at.top, at.width, at.height])
        assert.ok(whole(v) && units(v), `${dpr}x ${JSON.stringify(box)}: ${v}`);
      assert.ok(at.left >= 0 && at.top >= 0 && at.left + at.width <= box.width + 1e-9 &&
        at.top + at.height <= box.height + 1e-9, `${dpr}x past the box: ${JSON.stringify(at)}`);
      // As large as the box allows, to a step or two.
      const s = pixelStep(dpr);
      assert.ok(Math.abs(at.width / at.height - 4 / 3) < 0.02, `${dpr}x not 4:3: ${JSON.stringify(at)}`);
      assert.ok(box.width - at.width <= 3 * s || box.height - at.height <= 3 * s, `${dpr}x small: ${JSON.stringify(at)}`);
    }
  }
  // Fewer device pixels than dots: smoothed; as many or more: picked.
  assert.equal(placeScreen({ left: 0, top: 0, width: 320, height: 240 }, 4 / 3, 1, DOTS).smooth, true);
  assert.equal(placeScreen({ left: 0, top: 0, width: 320, height: 240 }, 4 / 3, 3, DOTS).smooth, false);
  assert.equal(placeScreen({ left: 0, top: 0, width: 720, height: 540 }, 4 / 3, 1, DOTS).smooth, false);
});

test('the finest step that is whole device pixels and exact layout units', () => {
  assert.deepEqual([1, 2, 3, 1.5, 2.625].map(pixelStep), [1, 0.5, 1, 2, 8]);
});
