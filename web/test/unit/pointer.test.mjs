import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cellAt, report, Wheel } from '../../page/pointer.js';

test('the cell under a point, edges included', () => {
  const rect = { left: 10, top: 20, width: 800, height: 500 };  // 10 x 20 a cell
  const cases = [
    [10, 20, 1, 1], [19.9, 39.9, 1, 1], [20, 40, 2, 2], [809, 519, 80, 25],
    [0, 0, 1, 1], [2000, 2000, 80, 25], [415, 270, 41, 13],
  ];
  for (const [x, y, col, row] of cases) assert.deepEqual(cellAt(x, y, rect), { col, row }, `${x},${y}`);
});

test('reports in SGR form', () => {
  assert.equal(report(0, { col: 3, row: 25 }, 'M'), '\x1b[<0;3;25M');
  assert.equal(report(32, { col: 80, row: 1 }, 'M'), '\x1b[<32;80;1M');
  assert.equal(report(0, { col: 3, row: 25 }, 'm'), '\x1b[<0;3;25m');
});

test('a wheel\'s steps gathered into notches', () => {
  const wheel = new Wheel();
  assert.deepEqual(wheel.turn(100, 0), [65, 65]);  // 2.5 notches of pixels: half is kept
  assert.deepEqual(wheel.turn(20, 0), [65]);
  const trackpad = new Wheel();
  const got = [];
  for (let i = 0; i < 8; ++i) got.push(...trackpad.turn(-10, 0));
  assert.deepEqual(got, [64, 64]);
  assert.deepEqual(new Wheel().turn(3, 1), [65, 65, 65]);  // lines
  assert.deepEqual(new Wheel().turn(-1, 2), []);  // a third of a page's three notches
});
