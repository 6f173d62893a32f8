// How the page shares the window between the screen and its panel of keys and buttons, and
// where the screen stands in its box: on whole device pixels, as large as the box allows.

// The narrowest panel beside the screen: three keys of 44 px with their gaps.
export const SIDE_PANEL = 156;

// The panel goes beside the screen only where that makes the screen clearly larger: a desktop
// keeps its buttons under the screen for a few pixels' gain.
const SIDE_GAIN = 1.05;

// width, height: the room (CSS px); aspect: the screen's width over its height; natural: the
// panel's height under the screen with nothing scrolled away; least: the least height that
// keeps its always-there keys and a row of the rest in view. Under the screen the panel gets
// its natural height up to 40 % of the room, never less than least, and whatever the screen
// leaves; beside it, what a screen of the full height leaves, at least SIDE_PANEL.
export function chooseLayout({ width, height, aspect, natural, least }) {
  const sideWidth = Math.max(0, Math.min(width - SIDE_PANEL, height * aspect));
  const panel = Math.min(height, Math.max(least, Math.min(natural, height * 0.4)));
  const belowHeight = Math.max(0, Math.min(width / aspect, height - panel));
  if (sideWidth / aspect > belowHeight * SIDE_GAIN)
    return { layout: 'side', panelWidth: width - sideWidth };
  return { layout: 'below', stageHeight: belowHeight };
}

// The finest step (CSS px) at which a length is a whole number of device pixels and also
// exact in a browser's layout units (1/64 CSS px): 1 at 1x and 3x, 0.5 at 2x, 2 at 1.5x.
export function pixelStep(dpr) {
  for (let n = 1; n <= 64; ++n) {
    const units = n / dpr * 64;
    if (Math.abs(units - Math.round(units)) < 1e-6) return Math.round(units) / 64;
  }
  return 1;
}

// Where the screen stands in its box {left, top, width, height} (CSS px, on the page): the
// largest size of that aspect in whole device pixels, centred, its corner on a device pixel,
// never past the box. smooth: fewer device pixels than dots, where dropping dot columns would
// lose lines, so the browser should blend rather than pick.
export function placeScreen(box, aspect, dpr, dots) {
  const s = pixelStep(dpr), eps = 1e-6;
  const down = (v) => Math.floor(v / s + eps) * s, up = (v) => Math.ceil(v / s - eps) * s;
  // The box's whole steps: its edges need not be on device pixels.
  const x0 = up(box.left), x1 = down(box.left + box.width);
  const y0 = up(box.top), y1 = down(box.top + box.height);
  const w = Math.max(s, down(Math.min(x1 - x0, (y1 - y0) * aspect)));
  const h = Math.max(s, down(w / aspect));
  const centre = (first, last, size) =>
    Math.max(first, Math.min(last - size, Math.floor((first + last - size) / 2 / s + 1e-6) * s));
  const left = centre(x0, x1, w), top = centre(y0, y1, h);
  return {
    left: left - box.left, top: top - box.top, width: w, height: h,
    smooth: w * dpr < dots.width - eps || h * dpr < dots.height - eps,
  };
}
