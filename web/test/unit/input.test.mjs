import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fakeTimers } from './fake_timers.mjs';
import { InputQueue } from '../../page/input.js';

const CODES = { input: 0, resize: 1, timeout: 2 };


test('a wait for input wakes on a key and clears its timer', async () => {
  const timers = fakeTimers();
  const q = new InputQueue(CODES, timers);
  const woke = q.wait(true, 500);
  assert.equal(timers.pending.size, 1);
  q.push('\x1b[A');
  assert.equal(await woke, CODES.input);
  assert.equal(timers.pending.size, 0);
  assert.deepEqual([...q.take(16)], [0x1b, 0x5b, 0x41]);
});

test('a wait runs its time out; one not for input ignores keys', async () => {
  const timers = fakeTimers();
  const q = new InputQueue(CODES, timers);
  const slept = q.wait(false, 20);
  q.push('x');
  timers.fire();
  assert.equal(await slept, CODES.timeout);
  // With input already queued a wait for it answers at once.
  assert.equal(await q.wait(true, -1), CODES.input);
  assert.equal(timers.pending.size, 0);
});

test('bytes come out in order, split anywhere, as UTF-8', () => {
  const q = new InputQueue(CODES, fakeTimers());
  q.push('ab');
  q.push('é');
  q.push('');
  q.push('c');
  assert.equal(q.queued, 5);
  assert.deepEqual([...q.take(3)], [0x61, 0x62, 0xc3]);
  assert.deepEqual([...q.take(1)], [0xa9]);
  assert.deepEqual([...q.take(10)], [0x63]);
  assert.equal(q.take(4).length, 0);
});
