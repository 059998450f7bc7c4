// The screen as the PCs save it: an 8-bit indexed PNG of the 320 x 200 indices with the 256
// palette entries (PLTE) and the monitor's 6:5 pixel shape (pHYs), compressed as the host's
// writer compresses it (zlib's level 6, rows unfiltered, IDAT chunks of 8192 bytes), so that
// the same screen gives the same bytes. The deflate is zlib's own, ported (pako), loaded from
// beside the page the first time a screen is saved.
(function () {
  'use strict';

  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }

  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  function chunk(type, body) {
    const out = new Uint8Array(12 + body.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, body.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(body, 8);
    view.setUint32(8 + body.length, crc32(out.subarray(4, 8 + body.length)));
    return out;
  }

  function bigEndian(words) {
    const out = new Uint8Array(words.length * 4);
    const view = new DataView(out.buffer);
    words.forEach((word, i) => view.setUint32(i * 4, word));
    return out;
  }

  let deflater = null;
  function loadDeflate() {
    if (!deflater) {
      deflater = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'pako_deflate.min.js';
        script.onload = () => resolve(window.pako);
        script.onerror = () => {
          deflater = null;
          reject(new Error('pako_deflate.min.js, beside the page, did not load'));
        };
        document.head.appendChild(script);
      });
    }
    return deflater;
  }

  // width * height palette indices, 3 bytes of red, green and blue for each palette entry and
  // the pixel's shape (across by down): the PNG file's bytes. (The host's writer also narrows
  // the zlib window of pictures under 16 KiB; the screen is larger.)
  function encode(width, height, pixels, colors, across, down, pako) {
    const stride = width + 1;
    const rows = new Uint8Array(height * stride);  // each row after its filter byte, 0 (None)
    for (let y = 0; y < height; ++y) {
      rows.set(pixels.subarray(y * width, (y + 1) * width), y * stride + 1);
    }
    const data = pako.deflate(rows, { level: 6, windowBits: 15, memLevel: 8 });
    const header = new Uint8Array(13);
    header.set(bigEndian([width, height]));
    header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette colour, deflate, adaptive, no interlace
    const shape = new Uint8Array(9);
    shape.set(bigEndian([across, down]));
    const parts = [new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                   chunk('IHDR', header), chunk('PLTE', colors), chunk('pHYs', shape)];
    for (let at = 0; at < data.length; at += 8192) {
      parts.push(chunk('IDAT', data.subarray(at, at + 8192)));
    }
    parts.push(chunk('IEND', new Uint8Array(0)));
    const file = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      file.set(part, at);
      at += part.length;
    }
    return file;
  }

  window.vgafxPng = {
    // The screen (64000 indices, 768 bytes of colours) as a promise of the file's bytes; copies
    // the screen at once, so it may change meanwhile. A VGA monitor shows mode 13h pixels 1.2
    // times as tall as wide: 6 across for 5 down.
    save(pixels, rgb888) {
      const screen = Uint8Array.from(pixels);
      const palette = Uint8Array.from(rgb888);
      return loadDeflate().then((pako) => encode(320, 200, screen, palette, 6, 5, pako));
    },
    // At once, for the program's own screen files: null until the deflate has loaded (ready).
    encodeNow(width, height, pixels, colors, across, down) {
      return window.pako ? encode(width, height, pixels, colors, across, down, window.pako) : null;
    },
    ready: loadDeflate,
  };
})();
