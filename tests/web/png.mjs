// Reads the PNG files Chromium's screenshots are (8 bits a channel, RGB or RGBA, not interlaced),
// and finds the pixels of a colour, for the browser test's checks.
import zlib from 'node:zlib';

export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('unsupported PNG kind');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), at = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[at++], line = Buffer.from(raw.subarray(at, at + stride));
    at += stride;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, qa = Math.abs(q - a), qb = Math.abs(q - b), qc = Math.abs(q - c);
        p = qa <= qb && qa <= qc ? a : qb <= qc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) line.copy(px, (y * width + x) * 3, x * channels, x * channels + 3);
    prev = line;
  }
  return { width, height, px };
}

// The pixels within `tol` of `rgb` inside the region (fractions of the image): how many, their
// centre and bounds, in image pixels.
export function findColour(img, rgb, region = [0, 0, 1, 1], tol = 8) {
  const [fx0, fy0, fx1, fy1] = region;
  const x0 = Math.floor(fx0 * img.width), x1 = Math.ceil(fx1 * img.width);
  const y0 = Math.floor(fy0 * img.height), y1 = Math.ceil(fy1 * img.height);
  let n = 0, sx = 0, sy = 0, minX = Infinity, minY = Infinity, maxX = -1, maxY = -1;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * 3;
      if (Math.abs(img.px[i] - rgb[0]) > tol || Math.abs(img.px[i + 1] - rgb[1]) > tol ||
          Math.abs(img.px[i + 2] - rgb[2]) > tol) continue;
      n++; sx += x; sy += y;
      minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
  }
  return n ? { n, x: sx / n, y: sy / n, minX, minY, maxX, maxY } : { n: 0 };
}

// How many different colours, counting every 4th pixel of every 4th row: a blank or one-colour
// frame has a handful, a drawn scene hundreds.
export function colourCount(img) {
  const seen = new Set();
  for (let y = 0; y < img.height; y += 4) {
    for (let x = 0; x < img.width; x += 4) {
      const i = (y * img.width + x) * 3;
      seen.add((img.px[i] << 16) | (img.px[i + 1] << 8) | img.px[i + 2]);
    }
  }
  return seen.size;
}
