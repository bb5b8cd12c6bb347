// The page around the program: keys in, frames out, tones, and the folder
// of files kept in the browser's storage. No framework.
import createKestra from './kestra-web.js';

performance.mark('kestra:script');
const FOLDER = '/kestra';
// The screen's lit and unlit pixels, as the program gives them (setColours).
let ink = 0xffffffff;
let paper = 0xff000000;
const TICK_SECONDS = 1 / 18.2;
// The largest chart has 20 full pages, well under this; anything bigger
// dropped on the page is not a chart.
const MAX_COPY_BYTES = 4 * 1024 * 1024;
// Page files of the running program: a file from outside never replaces them.
const PAGE_FILE = /^p\d\d\.\$\$\$$/i;

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(640, 200);
const pixels = new Uint32Array(image.data.buffer);
const statusLine = document.getElementById('status');

// What tests and measurements read (tests/web, bench/web).
const probe = {
  frames: 0,
  firstFrameAt: null,     // ms after navigation
  keyToFrame: [],         // ms from each keydown to the frame it caused
  tones: [],              // [frequency, ticks] as the program asked
  announcements: [],      // what the live region was given, in order
  ended: false,
  whenWaiting,
  synced: () => syncing,
};
window.kestra = probe;

// ---- keys ------------------------------------------------------------------

const queue = [];
// Keys a keyboard on the screen may report without a physical key.
const CODE_OF_KEY = { Enter: 'Enter', Backspace: 'Backspace', Tab: 'Tab', Escape: 'Escape', ArrowLeft: 'ArrowLeft',
  ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown', Delete: 'Delete' };
let wake = null;              // wakes the program's wait for an event
let waitingForPerson = false;
let idleWaiters = [];
let keyAt = null;             // when the key still waiting for its frame came
const held = { ShiftLeft: false, ShiftRight: false, AltLeft: false, AltRight: false };

function modifierBits(event) {
  return (held.ShiftLeft ? 1 : 0) | (held.ShiftRight ? 2 : 0) | (event.ctrlKey ? 4 : 0) |
    (held.AltLeft ? 8 : 0) | (held.AltRight ? 16 : 0) |
    (event.getModifierState && event.getModifierState('AltGraph') ? 32 : 0);
}

function enqueue(code, key, mods) {
  queue.push({ code, key, mods });
  if (code !== '' || key !== '') forgetSaid();
  wakeProgram();
}

// A click, tap or wheel turn at a pixel of the screen (kinds as the
// program's PointerEvent: 1 press, 2 wheel up, 3 wheel down).
const PRESS = 1;
const WHEEL_UP = 2;
const WHEEL_DOWN = 3;
function enqueuePointer(kind, at) {
  queue.push({ pointer: kind, x: at.x, y: at.y });
  forgetSaid();
  wakeProgram();
}

function wakeProgram() {
  waitingForPerson = false;
  if (wake) {
    const w = wake;
    wake = null;
    w();
  }
}

// Keys go to the program unless a control of the page has the focus.
function forPage(event) {
  const t = event.target;
  return t instanceof HTMLElement && t !== canvas && t !== typeBox && t.closest('button, a, input') !== null &&
    (event.key === 'Enter' || event.key === ' ' || event.key === 'Tab');
}

window.addEventListener('keydown', (event) => {
  // The Command / Windows key's combinations are the browser's and the
  // system's (copy, quit, switch): a PC keyboard has none of them.
  if (forPage(event) || event.code === 'F12' || event.metaKey) return;
  // A keyboard on the screen reports its keys as text (see the type box).
  if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
  event.preventDefault();
  if (event.code === 'F11') {
    if (!event.repeat) toggleFullScreen();
    return;
  }
  if (event.code in held) held[event.code] = true;
  startAudio();
  if (!(event.code in held) && event.key !== 'Control' && event.key !== 'Meta') keyAt = performance.now();
  enqueue(event.code || CODE_OF_KEY[event.key] || '', event.key, modifierBits(event));
}, { capture: true });

window.addEventListener('keyup', (event) => {
  if (!(event.code in held)) return;
  held[event.code] = false;
  enqueue('', '', modifierBits(event));
}, { capture: true });

window.addEventListener('blur', () => {
  for (const k in held) held[k] = false;
  enqueue('', '', 0);
});

// Resolves when the program waits for a person with no key left to take.
function whenWaiting() {
  if (waitingForPerson && queue.length === 0) return Promise.resolve();
  return new Promise((resolve) => idleWaiters.push(resolve));
}

function nowWaiting() {
  waitingForPerson = true;
  keyAt = null;
  checkFiles();
  const waiters = idleWaiters;
  idleWaiters = [];
  for (const resolve of waiters) resolve();
}

// A task boundary without setTimeout's clamping.
const channel = new MessageChannel();
const ticks = [];
channel.port1.onmessage = () => ticks.shift()();

const host = {
  // The pages of a PRINT, one sheet each, then the browser's print dialog.
  sheet: (bits, width, height) => sheets.push({ bits, width, height }),
  printSheets() {
    const taken = sheets;
    sheets = [];
    setTimeout(() => printSheets(taken), 0);
  },
  takeEvent: () => queue.shift() || null,
  eventWaiting: () => queue.length > 0,
  waitEvent(ms) {
    return new Promise((resolve) => {
      if (queue.length > 0) return resolve();
      let timer = null;
      wake = () => {
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (ms >= 0) {
        timer = setTimeout(() => {
          wake = null;
          resolve();
        }, ms);
      } else {
        nowWaiting();
      }
    });
  },
  breathe() {
    return new Promise((resolve) => {
      ticks.push(resolve);
      channel.port2.postMessage(0);
    });
  },
  showFrame(bits) {
    let p = 0;
    for (let i = 0; i < bits.length; ++i) {
      const b = bits[i];
      for (let m = 0x80; m !== 0; m >>= 1) pixels[p++] = b & m ? ink : paper;
    }
    context.putImageData(image, 0, 0);
    const now = performance.now();
    if (probe.frames++ === 0) probe.firstFrameAt = now;
    if (keyAt !== null) {
      probe.keyToFrame.push(now - keyAt);
      keyAt = null;
    }
  },
  setColours(lit, unlit) {
    ink = lit;
    paper = unlit;
  },
  tone(frequency, ticks) {
    probe.tones.push([frequency, ticks]);
    playTone(frequency, ticks);
  },
  setUnsaved(value) {
    unsaved = value;
  },
  announce(text) {
    probe.announcements.push(text);
    announcer.textContent = text;
  },
  showOutline(text) {
    showOutline(text);
  },
  setPalette(names) {
    nameSymbolKeys(names.split('\n').filter((name) => name !== ''));
  },
  setCommands(lines) {
    makeCommandKeys(lines.split('\n').filter((line) => line !== '').map((line) => line.split('\t')));
  },
  programEnded() {
    unsaved = false;
    probe.ended = true;
    checkFiles();
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
  },
};

// Closing or reloading the tab with changes that are not saved asks first,
// as QUIT does (the files themselves are always kept).
let unsaved = false;
window.addEventListener('beforeunload', (event) => {
  if (!unsaved) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- the chart in words -----------------------------------------------------

const announcer = document.getElementById('announce');
const outline = document.getElementById('outline');

// The page's outline (plain text that reads as Markdown) as headings and
// lists, so that a screen reader's own keys move through it; chart text
// only ever becomes text, never markup.
function showOutline(text) {
  const parts = [];
  let list = null;
  let item = null;
  let details = null;
  for (const line of text.split('\n')) {
    const heading = /^(#{2,3}) (.*)$/.exec(line);
    const numbered = /^\d+\. (.*)$/.exec(line);
    const detail = /^ {3}- (.*)$/.exec(line);
    if (heading) {
      const h = document.createElement(heading[1] === '##' ? 'h3' : 'h4');
      h.textContent = heading[2];
      parts.push(h);
      list = item = details = null;
    } else if (numbered) {
      if (!list) {
        list = document.createElement('ol');
        parts.push(list);
      }
      item = document.createElement('li');
      item.textContent = numbered[1];
      list.append(item);
      details = null;
    } else if (detail && item) {
      if (!details) {
        details = document.createElement('ul');
        item.append(details);
      }
      const li = document.createElement('li');
      li.textContent = detail[1];
      details.append(li);
    } else if (line.trim() !== '') {
      const p = document.createElement('p');
      p.textContent = line;
      parts.push(p);
      list = item = details = null;
    }
  }
  outline.replaceChildren(...parts);
}

// ---- tones -----------------------------------------------------------------

let audio = null;
let audioEnd = 0;

function startAudio() {
  if (audio === null && window.AudioContext) {
    try {
      audio = new AudioContext();
    } catch {
      audio = undefined;  // no sound; everything else works the same
    }
  }
  if (audio && audio.state === 'suspended') audio.resume();
}

// Tones play one after the other, as the program sends them.
function playTone(frequency, ticks) {
  if (!audio || ticks <= 0) return;
  const start = Math.max(audio.currentTime, audioEnd);
  const end = start + ticks * TICK_SECONDS;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.value = 0.06;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start(start);
  oscillator.stop(end);
  audioEnd = end;
}

// ---- full screen -----------------------------------------------------------

const monitor = document.getElementById('monitor');

async function toggleFullScreen() {
  try {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
    } else {
      await monitor.requestFullscreen();
      // Takes Ctrl+W, Ctrl+T, Ctrl+N and Esc from the browser where it can.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    }
  } catch (error) {
    say(`Full screen is not available: ${error.message}`);
  }
  canvas.focus();
}

document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
});

// ---- the screen's size, clicks, taps and the wheel ---------------------------

// The screen fills the largest 4:3 area of the monitor (the whole screen in
// full screen, with bars), as a whole multiple of 640 device pixels across
// where one fits: every pixel is then shown crisp. Below that it is shrunk
// with filtering, so that a one-pixel line shows as a dimmer one.
function fitScreen() {
  const box = monitor.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  let width = Math.min(box.width, box.height * 4 / 3);
  const device = Math.floor(width * ratio + 0.01);
  const crisp = device >= 640;
  if (crisp) width = Math.floor(device / 640) * 640 / ratio;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${width * 3 / 4}px`;
  canvas.style.imageRendering = crisp ? 'pixelated' : 'auto';
}
new ResizeObserver(fitScreen).observe(monitor);
// Zooming the page changes the device pixels of a CSS pixel.
window.addEventListener('resize', fitScreen);

// The screen pixel under a point of the page, or null off the picture.
function screenPixel(event) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * 640 / box.width);
  const y = Math.floor((event.clientY - box.top) * 200 / box.height);
  return x >= 0 && x < 640 && y >= 0 && y < 200 ? { x, y } : null;
}

// A touch that moves this far up or down (CSS pixels) is a swipe, not a tap.
const SWIPE = 30;
let touchStart = null;

canvas.addEventListener('pointerdown', (event) => {
  if (!event.isPrimary || event.button !== 0) return;
  const at = screenPixel(event);
  if (!at) return;
  event.preventDefault();
  canvas.focus({ preventScroll: true });
  startAudio();
  if (event.pointerType === 'touch') {
    touchStart = { id: event.pointerId, at, x: event.clientX, y: event.clientY };
    return;
  }
  enqueuePointer(PRESS, at);
});

// A tap presses where it began; a swipe up turns to the next page, as
// PgDn does (the page moves up as if scrolled), a swipe down to the one before.
canvas.addEventListener('pointerup', (event) => {
  if (!touchStart || event.pointerId !== touchStart.id) return;
  const start = touchStart;
  touchStart = null;
  const dx = event.clientX - start.x;
  const dy = event.clientY - start.y;
  if (Math.abs(dy) >= SWIPE && Math.abs(dy) > Math.abs(dx)) enqueuePointer(dy < 0 ? WHEEL_DOWN : WHEEL_UP, start.at);
  else if (Math.abs(dx) < SWIPE) enqueuePointer(PRESS, start.at);
});
canvas.addEventListener('pointercancel', () => { touchStart = null; });

// The wheel turns one page for each notch, a touchpad one for each stretch
// this long (CSS pixels); never more than one for one event.
const WHEEL_STEP = 50;
let wheelSum = 0;
let wheelAt = 0;
canvas.addEventListener('wheel', (event) => {
  const at = screenPixel(event);
  if (!at) return;
  event.preventDefault();
  const delta = event.deltaMode === 0 ? event.deltaY : event.deltaY * WHEEL_STEP;
  const now = performance.now();
  if (now - wheelAt > 400 || Math.sign(delta) !== Math.sign(wheelSum)) wheelSum = 0;
  wheelAt = now;
  wheelSum += delta;
  if (Math.abs(wheelSum) < WHEEL_STEP) return;
  enqueuePointer(wheelSum > 0 ? WHEEL_DOWN : WHEEL_UP, at);
  wheelSum = 0;
}, { passive: false });

// ---- touch keys ----------------------------------------------------------------

// Buttons that send the program's own keys, for a screen without a keyboard;
// text is typed with the device's own keyboard into the type box.
const typeBox = document.getElementById('type-box');
const touchKeys = document.getElementById('touch');
const touchButton = document.getElementById('touch-button');
const SHIFT_LEFT = 1;
const ALT_LEFT = 8;

// A key pressed and let go; a modifier with it is let go after it.
function sendKey(code, key, mods = 0) {
  startAudio();
  enqueue(code, key, mods);
  if (mods !== 0) enqueue('', '', 0);
}

function keyButton(label, name, send) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  if (name !== label) button.setAttribute('aria-label', name);
  button.addEventListener('click', send);
  // A click or tap leaves the focus where it was, so that a key pressed
  // next goes to the program rather than pressing the button again.
  button.addEventListener('mousedown', (event) => event.preventDefault());
  return button;
}

// Visible label, name read out, KeyboardEvent.code, modifiers.
const MOVE_KEYS = [
  ['←', 'Left', 'ArrowLeft', 0], ['↑', 'Up', 'ArrowUp', 0], ['↓', 'Down', 'ArrowDown', 0], ['→', 'Right', 'ArrowRight', 0],
  ['⇧←', 'Cell left', 'ArrowLeft', SHIFT_LEFT], ['⇧↑', 'Cell up', 'ArrowUp', SHIFT_LEFT],
  ['⇧↓', 'Cell down', 'ArrowDown', SHIFT_LEFT], ['⇧→', 'Cell right', 'ArrowRight', SHIFT_LEFT],
  ['Enter', 'Enter', 'Enter', 0], ['Esc', 'Esc', 'Escape', 0], ['⌫', 'Backspace', 'Backspace', 0],
  ['PgUp', 'Page up', 'PageUp', 0], ['PgDn', 'Page down', 'PageDown', 0],
];
document.getElementById('move-keys').append(...MOVE_KEYS.map(([label, name, code, mods]) =>
  keyButton(label, name, () => sendKey(code, code, mods))));

const paletteKeys = [];
for (let n = 1; n <= 10; ++n) paletteKeys.push(keyButton(`F${n}`, `F${n}`, () => sendKey(`F${n}`, `F${n}`)));
document.getElementById('palette-keys').append(...paletteKeys,
  keyButton('Next palette', 'Next palette (Tab)', () => sendKey('Tab', 'Tab')));

// "StripedProcess" as "Striped process".
const words = (name) => name.replace(/([a-z])([A-Z])/g, '$1 $2').replace(/ [A-Z]/g, (w) => w.toLowerCase());

function nameSymbolKeys(names) {
  paletteKeys.forEach((button, i) => {
    const name = words(names[i] || '');
    const key = document.createElement('kbd');
    key.textContent = `F${i + 1}`;
    button.replaceChildren(key, name);
    button.setAttribute('aria-label', `F${i + 1}: ${name}`);
  });
}

// Each command by its name, sending its Alt key.
function makeCommandKeys(commands) {
  document.getElementById('command-keys').replaceChildren(...commands.map(([name, code]) => {
    const letter = code.replace(/^Key/, '').toLowerCase();
    return keyButton(name, `${name} (Alt+${letter.toUpperCase()})`, () => sendKey(code, letter, ALT_LEFT));
  }));
}

// What the device's keyboard types into the box goes to the program, one
// character after the other; the box stays empty.
function sendTyped() {
  const text = typeBox.value;
  typeBox.value = '';
  for (const c of text) sendKey('', c);
}
typeBox.addEventListener('beforeinput', (event) => {
  if (event.inputType === 'insertLineBreak') {
    event.preventDefault();
    sendKey('Enter', 'Enter');
  } else if (event.inputType === 'deleteContentBackward' && typeBox.value === '') {
    event.preventDefault();
    sendKey('Backspace', 'Backspace');
  }
});
typeBox.addEventListener('input', (event) => { if (!event.isComposing) sendTyped(); });
typeBox.addEventListener('compositionend', sendTyped);

// The touch keys show on touch screens and narrow windows; the button
// shows or hides them anywhere.
const touchShown = () => getComputedStyle(touchKeys).display !== 'none';
function showTouchState() { touchButton.setAttribute('aria-pressed', String(touchShown())); }
touchButton.addEventListener('click', () => {
  const show = !touchShown();
  document.body.classList.toggle('touch-shown', show);
  document.body.classList.toggle('touch-hidden', !show);
  showTouchState();
  canvas.focus();
});
window.addEventListener('resize', showTouchState);
showTouchState();

// ---- files -----------------------------------------------------------------

let FS = null;
let syncing = Promise.resolve();
let snapshot = '';
let printedAt = null;
let sheets = [];

// Sheets for the print dialog: each page a picture of its dots, one dot a
// pixel, shown at the page's printed size (8 x 10 2/3 inches) on a sheet.
function printSheets(pages) {
  const box = document.getElementById('sheets');
  box.replaceChildren(...pages.map((page) => {
    const picture = document.createElement('canvas');
    picture.width = page.width;
    picture.height = page.height;
    const g = picture.getContext('2d');
    const image = g.createImageData(page.width, page.height);
    const rowBytes = page.width >> 3;
    for (let y = 0; y < page.height; y++) {
      for (let x = 0; x < page.width; x++) {
        const ink = (page.bits[y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
        const at = (y * page.width + x) * 4;
        image.data.fill(ink ? 0 : 255, at, at + 3);
        image.data[at + 3] = 255;
      }
    }
    g.putImageData(image, 0, 0);
    const sheet = document.createElement('img');
    sheet.className = 'sheet';
    sheet.alt = 'A printed page';
    sheet.src = picture.toDataURL('image/png');
    sheet.style.aspectRatio = `${page.width / 120} / ${page.height / 72}`;
    return sheet;
  }));
  probe.printDialogs = (probe.printDialogs || 0) + 1;
  probe.printedSheets = pages.length;
  window.print();
}

// A message beside the buttons. One that is not kept tells what just
// happened: it goes with the next key the program is given, or after a while.
let sayTimer = null;
let fleeting = false;
function say(text, keep = false) {
  statusLine.textContent = text;
  clearTimeout(sayTimer);
  fleeting = !keep && text !== '';
  if (fleeting) sayTimer = setTimeout(forgetSaid, 15000);
}
function forgetSaid() {
  if (!fleeting) return;
  fleeting = false;
  clearTimeout(sayTimer);
  statusLine.textContent = '';
}

function folderFiles() {
  const files = [];
  for (const name of FS.readdir(FOLDER)) {
    if (name === '.' || name === '..') continue;
    const st = FS.stat(`${FOLDER}/${name}`);
    if (FS.isFile(st.mode)) files.push({ name, size: st.size, mtime: st.mtime.getTime() });
  }
  return files.sort((a, b) => a.name.localeCompare(b.name));
}

// What the folder holds, in a form that changes whenever a file does.
function signature(files) {
  return files.map((f) => `${f.name}:${f.size}:${f.mtime}`).join('/');
}

// Called whenever the program waits for a person: a change in the folder is
// written to the browser's storage and shown in the list.
function checkFiles() {
  if (!FS) return;
  const files = folderFiles();
  const now = signature(files);
  if (now === snapshot) return;
  snapshot = now;
  sync();
  showFiles(files);
  for (const f of files) {
    const disk = diskFiles.get(f.name);
    if (!disk || disk.mtime === f.mtime) continue;
    disk.mtime = f.mtime;
    writingBack = writingBack.then(() => writeBack(f.name, disk.handle));
  }
}

// A SAVE over a chart opened from disk: the file there gets the same bytes,
// once the person has let the page write to it. A refusal is said, and the
// chart stays in the browser's folder.
async function writeBack(name, handle) {
  try {
    const mode = { mode: 'readwrite' };
    let allowed = handle.queryPermission ? await handle.queryPermission(mode) : 'granted';
    if (allowed !== 'granted' && handle.requestPermission) allowed = await handle.requestPermission(mode);
    if (allowed !== 'granted') throw new Error('the browser was not allowed to write to it');
    const writable = await handle.createWritable();
    try {
      await writable.write(FS.readFile(`${FOLDER}/${name}`));
      await writable.close();
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
    say(`${name} is saved in the browser and to ${handle.name} on your disk.`);
  } catch (error) {
    say(`${name} is saved in the browser only: writing it to ${handle.name} on your disk failed ` +
      `(${error.message}). Download it from the list of files.`, true);
  }
}
probe.writtenBack = () => writingBack;

function sync() {
  syncing = syncing.then(() => new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) say('The browser did not keep the files: they last until the page is closed.', true);
      resolve();
    });
  }));
  return syncing;
}

function download(name) {
  const bytes = FS.readFile(`${FOLDER}/${name}`);
  const type = /\.pdf$/i.test(name) ? 'application/pdf' : 'application/octet-stream';
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function showFiles(files) {
  const list = document.getElementById('files');
  list.replaceChildren(...files.map((f) => {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = '#';
    a.textContent = f.name;
    a.title = `Download ${f.name}`;
    a.addEventListener('click', (event) => {
      event.preventDefault();
      download(f.name);
      canvas.focus();
    });
    const size = document.createElement('span');
    size.textContent = `${f.size} bytes`;
    li.append(a, size);
    return li;
  }));
  const pdf = files.find((f) => f.name === 'LPT1.PDF');
  const printed = document.getElementById('printed');
  if (pdf && printedAt !== null && pdf.mtime !== printedAt) printed.hidden = false;
  if (!pdf) printed.hidden = true;
  printedAt = pdf ? pdf.mtime : 0;
}

// The name a file from the person's disk gets in the folder, or null.
function folderName(name) {
  const base = name.split(/[\\/]/).pop().replace(/[\u0000-\u001f]/g, '');
  if (base === '' || base === '.' || base === '..' || PAGE_FILE.test(base)) return null;
  return base;
}

// A Mermaid flowchart becomes a chart file of the same name beside it,
// laid out on the grid by the program.
async function layOutMermaid(name, bytes) {
  const chart = name.replace(/\.(mmd|mermaid)$/i, '.kes');
  const path = `${FOLDER}/${chart}`;
  if (PAGE_FILE.test(chart)) return;
  if (FS.analyzePath(path).exists && !window.confirm(`Replace ${chart}?`)) return;
  // The program lays it out between two files of its memory, while it
  // waits for a key: an export that never waits is called directly.
  FS.writeFile('/tmp/import.mmd', bytes);
  config._kestra_import_mermaid();
  const result = FS.readFile('/tmp/import.txt', { encoding: 'utf8' });
  if (!result.startsWith('!')) FS.writeFile(path, FS.readFile('/tmp/import.kes'));
  for (const file of ['/tmp/import.mmd', '/tmp/import.kes', '/tmp/import.txt'])
    if (FS.analyzePath(file).exists) FS.unlink(file);
  if (result.startsWith('!')) {
    say(`${name} is not laid out: ${result.slice(1)}`);
    return;
  }
  const warnings = result.split('\n').filter((line) => line !== '');
  const note = warnings.length === 0 ? '' : ` (${warnings.length === 1 ? 'one warning' : `${warnings.length} warnings`}: ${warnings[0]})`;
  say(`${name} is laid out as ${chart}: LOAD it with Alt+L.${note}`);
}

// Charts opened from the person's disk through the File System Access API,
// by their name in the folder: a SAVE under that name writes the file on
// disk too. name -> { handle, mtime } (the folder file's time last written back).
// The handles are kept in the browser's storage, so that this lasts across
// reloads (the browser then asks once more before the page may write).
const diskFiles = new Map();
let writingBack = Promise.resolve();
const HANDLE_STORE = 'handles';

function handleStore(mode, use) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('kestra-disk-files', 1);
    open.onupgradeneeded = () => open.result.createObjectStore(HANDLE_STORE);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      try {
        const transaction = open.result.transaction(HANDLE_STORE, mode);
        const request = use(transaction.objectStore(HANDLE_STORE));
        transaction.oncomplete = () => resolve(request && request.result);
        transaction.onerror = () => reject(transaction.error);
      } catch (error) {
        reject(error);  // a handle the browser cannot keep, for one
      }
    };
  });
}

function rememberDiskFile(name, handle) {
  if (handle) diskFiles.set(name, { handle, mtime: FS.stat(`${FOLDER}/${name}`).mtime.getTime() });
  else diskFiles.delete(name);
  handleStore('readwrite', (store) => (handle ? store.put(handle, name) : store.delete(name)))
    .catch(() => {});  // then it lasts until the page is closed
}

// At start: the files on disk of the charts in the folder.
async function recallDiskFiles() {
  try {
    const names = await handleStore('readonly', (store) => store.getAllKeys());
    for (const name of names) {
      const handle = await handleStore('readonly', (store) => store.get(name));
      if (handle && FS.analyzePath(`${FOLDER}/${name}`).exists) {
        diskFiles.set(name, { handle, mtime: FS.stat(`${FOLDER}/${name}`).mtime.getTime() });
      }
    }
  } catch {
    // None kept: SAVE goes to the browser's folder only.
  }
}

// handles[i], where there is one, is the file on disk that fileList[i] came from.
async function copyIn(fileList, handles = []) {
  for (const [i, file] of fileList.entries()) {
    const name = folderName(file.name);
    if (name === null) {
      say(`${file.name} cannot be copied in: the editor keeps its own pages under that name.`);
      continue;
    }
    if (file.size > MAX_COPY_BYTES) {
      say(`${name} is not copied in: at ${Math.round(file.size / 1024)} KB it is too large to be a chart.`);
      continue;
    }
    if (/\.(mmd|mermaid)$/i.test(name)) {
      await layOutMermaid(name, new Uint8Array(await file.arrayBuffer()));
      continue;
    }
    const path = `${FOLDER}/${name}`;
    if (FS.analyzePath(path).exists && !window.confirm(`Replace ${name}?`)) continue;
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    rememberDiskFile(name, handles[i] || null);
    if (/\.(dot|gv)$/i.test(name)) {
      say(`${name} is in the folder, but only kestra-render and the desktop kestra lay DOT out as a chart.`);
      continue;
    }
    say(`${name} is in the folder: LOAD it with Alt+L.`);
  }
  checkFiles();
  canvas.focus();
}

const openFile = document.getElementById('open-file');
// Where the browser can, the file picker gives the files themselves, so that
// SAVE can write back to them; elsewhere the page only gets copies.
document.getElementById('open-button').addEventListener('click', async () => {
  if (!window.showOpenFilePicker) {
    openFile.click();
    return;
  }
  let handles;
  try {
    handles = await window.showOpenFilePicker({ multiple: true });
  } catch (error) {
    if (error.name !== 'AbortError') say(`No file was opened: ${error.message}`);
    canvas.focus();
    return;
  }
  copyIn(await Promise.all(handles.map((h) => h.getFile())), handles);
});
openFile.addEventListener('change', () => {
  copyIn([...openFile.files]);
  openFile.value = '';
});
document.getElementById('printed-link').addEventListener('click', (event) => {
  event.preventDefault();
  download('LPT1.PDF');
  canvas.focus();
});
document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
document.getElementById('restart').addEventListener('click', () => location.reload());

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
  const files = [...event.dataTransfer.files];
  // The handles must be asked for while the drop is handled.
  const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
  const handles = items.length === files.length && items.every((item) => item.getAsFileSystemHandle)
    ? items.map((item) => item.getAsFileSystemHandle().catch(() => null)) : [];
  Promise.all(handles).then((found) => copyIn(files, found.map((h) => (h && h.kind === 'file' ? h : null))));
});

// ---- start -----------------------------------------------------------------

// Installable and usable offline: the service worker keeps the page's files.
// It starts once the page has loaded, so that it does not slow the first frame.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`No offline copy: ${error.message}`));
  });
}

canvas.focus();
const config = {
  kestraHost: host,
  // Runs before the program is compiled, so that the browser's storage is
  // read while the compiler works.
  preInit: [() => {
    FS = config.FS;
    FS.mkdir(FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
    config.addRunDependency('files');
    FS.syncfs(true, (error) => {
      if (error) say('The browser keeps no files here: they last until the page is closed.', true);
      const files = folderFiles();
      snapshot = signature(files);
      showFiles(files);
      if (window.indexedDB) recallDiskFiles();
      performance.mark('kestra:files');
      config.removeRunDependency('files');
    });
  }],
  preRun: [() => performance.mark('kestra:compiled')],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
const start = () => createKestra(config).catch((error) => say(`The editor could not start: ${error}`, true));

// One editor per folder: tabs of this page share the folder, so only the
// first one open runs the program; the lock goes with its tab. Another tab
// waits for it and starts once the first is gone.
const holdFolder = () => {
  start();
  return new Promise(() => {});  // held for as long as the page lives
};
if (navigator.locks) {
  navigator.locks.request('kestra-folder', { ifAvailable: true }, (lock) => {
    if (lock !== null) return holdFolder();
    say('KESTRA is already open in another tab of this browser, and its files belong to that one. ' +
      'Close it, and the editor starts here.', true);
    probe.refused = true;
    navigator.locks.request('kestra-folder', () => {
      probe.refused = false;
      say('');
      return holdFolder();
    });
    return undefined;
  });
} else {
  start();
}
