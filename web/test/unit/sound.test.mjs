import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fakeTimers } from './fake_timers.mjs';
import { Speaker } from '../../page/sound.js';

const CODES = { toneStart: 0, toneStop: 1, runBegins: 2, runEnds: 3 };

// An audio context that records what is asked of it.
function fakeAudio() {
  const made = [];
  class Context {
    constructor() {
      this.state = 'running';
      this.currentTime = 10;
      this.destination = {};
      this.calls = [];
      made.push(this);
    }
    createGain() { return { gain: { value: 1 }, connect() {} }; }
    createOscillator() {
      const osc = { frequency: { value: 0 }, connect() {}, start: (t) => { osc.started = t; },
        stop: (t) => { osc.stopped = t; } };
      this.calls.push(osc);
      return osc;
    }
    suspend() { this.state = 'suspended'; }
    resume() { this.state = 'running'; }
  }
  return { Context, made };
}


test('tones on the audio clock at the program\'s times', () => {
  const { Context, made } = fakeAudio();
  const speaker = new Speaker(Context, CODES, fakeTimers());
  speaker.unlock();
  speaker.sound(CODES.runBegins, 0, 1000);
  speaker.sound(CODES.toneStart, 880, 1000);
  speaker.sound(CODES.toneStop, 0, 1250);
  speaker.sound(CODES.toneStart, 440, 1300);
  const [ctx] = made;
  assert.equal(ctx.state, 'running');
  const [a, b] = ctx.calls;
  assert.equal(a.type, 'square');
  assert.equal(a.frequency.value, 880);
  // The first tone 50 ms ahead of now, the rest at the program's spacing from it.
  assert.ok(Math.abs(a.started - 10.05) < 1e-9);
  assert.ok(Math.abs(a.stopped - 10.3) < 1e-9);
  assert.ok(Math.abs(b.started - 10.35) < 1e-9);
  assert.equal(b.stopped, undefined);
});

test('silent until a key or touch, at rest after a run', () => {
  const { Context, made } = fakeAudio();
  const timers = fakeTimers();
  const speaker = new Speaker(Context, CODES, timers);
  speaker.sound(CODES.runBegins, 0, 0);
  const [ctx] = made;
  assert.equal(ctx.state, 'suspended', 'sound before the first key');
  speaker.unlock();
  assert.equal(ctx.state, 'running', 'the run sounds once allowed');
  speaker.sound(CODES.toneStart, 500, 0);
  speaker.sound(CODES.toneStop, 0, 100);
  speaker.sound(CODES.runEnds, 0, 100);
  assert.equal(timers.pending.size, 1);
  timers.fire();
  assert.equal(ctx.state, 'suspended');
  assert.equal(speaker.base, null, 'the next run starts its own clock');
});

test('no audio in the browser: the calls do nothing', () => {
  const speaker = new Speaker(undefined, CODES, fakeTimers());
  speaker.unlock();
  speaker.sound(CODES.toneStart, 500, 0);
  assert.equal(speaker.busy(), false);
});
