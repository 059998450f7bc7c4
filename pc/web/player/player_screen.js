// The picture: where on the stage the 320 x 200 screen goes (4:3 or square pixels, whole device
// pixels a row where that fills the stage well, else as large as fits), and its drawing, once
// for each frame the browser paints, from the newest screen the program has shown.
(function () {
  'use strict';

  // The picture's size in device pixels inside a stage of `width` x `height` device pixels.
  // fit: 'whole' keeps every row the same whole number of device pixels thick (crisp), 'fill'
  // takes the largest size, 'auto' is whole unless that leaves a third of the size unused.
  function pictureSize(width, height, square, fit) {
    let largest;  // [w, h]
    let whole;
    if (square) {
      const scale = Math.min(width / 320, height / 200);
      largest = [Math.floor(320 * scale), Math.floor(200 * scale)];
      const k = Math.floor(scale);
      whole = k >= 1 ? [320 * k, 200 * k] : largest;
    } else {
      const h = Math.min(height, Math.floor((width * 3) / 4));
      largest = [Math.round((h * 4) / 3), h];
      const rows = h >= 200 ? 200 * Math.floor(h / 200) : h;
      whole = [Math.round((rows * 4) / 3), rows];
    }
    if (fit === 'fill') return largest;
    if (fit === 'whole' || whole[1] * 3 >= largest[1] * 2) return whole;
    return largest;
  }

  class Screen {
    constructor(stage, canvas) {
      this.stage = stage;
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.frame = this.context.createImageData(320, 200);
      this.frameWords = new Uint32Array(this.frame.data.buffer);
      this.colours = new Uint32Array(256);  // RGBA as one little-endian word per index
      this.rgb888 = new Uint8Array(768);
      this.pixels = new Uint8Array(64000);  // the newest screen the program showed
      this.pending = false;
      this.square = false;
      this.fit = 'auto';
      this.frames = 0;  // pictures drawn on the canvas
      this.shown = 0;   // screens the program showed (its 70 Hz refresh)
      const paint = () => {
        if (this.pending) this.draw();
        requestAnimationFrame(paint);
      };
      requestAnimationFrame(paint);
    }
    setPalette(rgb888) {
      this.rgb888.set(rgb888);
      for (let i = 0; i < 256; ++i) {
        this.colours[i] = (0xff000000 | (rgb888[i * 3 + 2] << 16) | (rgb888[i * 3 + 1] << 8) |
                           rgb888[i * 3]) >>> 0;
      }
    }
    // The program shows a screen: kept until the browser paints next.
    show(pixels) {
      this.pixels.set(pixels);
      this.pending = true;
      ++this.shown;
    }
    draw() {
      const words = this.frameWords;
      const colours = this.colours;
      const pixels = this.pixels;
      for (let i = 0; i < 64000; ++i) words[i] = colours[pixels[i]];
      this.context.putImageData(this.frame, 0, 0);
      this.pending = false;
      ++this.frames;
    }
    // Draws a screen still waiting at once: the program is leaving the mode.
    flush() {
      if (this.pending) this.draw();
    }
    layout(element) {
      const ratio = window.devicePixelRatio || 1;
      const box = this.stage.getBoundingClientRect();
      const size = pictureSize(Math.floor(box.width * ratio), Math.floor(box.height * ratio),
                               this.square, this.fit);
      // Whole CSS pixels where the ratio is whole: the browser snaps a fractional CSS position
      // to a device pixel of its own choosing, which would shift the picture by one.
      const unit = Number.isInteger(ratio) ? ratio : 1;
      const w = unit * Math.round(size[0] / unit);
      const h = size[1];
      const width = Math.floor(box.width * ratio);
      const height = Math.floor(box.height * ratio);
      for (const target of [this.canvas, element].filter(Boolean)) {
        const style = target.style;
        style.width = w / ratio + 'px';
        style.height = h / ratio + 'px';
        style.left = (unit * Math.floor((width - w) / 2 / unit)) / ratio + 'px';
        style.top = (unit * Math.floor((height - h) / 2 / unit)) / ratio + 'px';
      }
    }
  }

  window.vgafxScreen = { Screen: Screen, pictureSize: pictureSize };
})();
