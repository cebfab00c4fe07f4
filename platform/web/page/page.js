// The page around the game: it scales the frames to the room the page has, turns the page's keys,
// pointers, on-screen buttons and gamepads into events queued for the web host
// (platform/web/page_input.hpp reads them), shows the notes, the notices over the view and the
// page's own buttons (play again, scaling, fullscreen), keeps the page's settings in the browser's
// storage, keeps what the browser tests read (tesseravoltixPage.passes, .saves, .storage, .status,
// .notices), and starts the game
// only in one tab at a time.
'use strict';

(function () {
  const frames = document.getElementById('screens');  // the host puts each frame here
  const view = document.getElementById('view');       // what the player sees
  const stage = document.getElementById('stage');
  const noteLine = document.getElementById('note');
  const noticeLine = document.getElementById('notice');
  const playAgainButton = document.getElementById('play-again');
  const scalingButton = document.getElementById('scaling');
  const fullscreenButton = document.getElementById('fullscreen');
  const takeOver = document.getElementById('take-over');
  const handheldWidth = frames.width;
  const noticeMilliseconds = 2000;
  let noticeTimer = 0;
  const handheldHeight = frames.height;

  // The numbers of platform::PageEvent's kinds and of its button events' sources, by name, as the
  // program hands them over (setKeys); no event is queued before.
  const eventKind = {};
  const buttonSource = {};

  const page = {
    canvas: frames,
    context: frames.getContext('2d'),
    events: [],              // three numbers an event: kind, key slot, button or x, y or source
    keySlots: new Map(),     // KeyboardEvent.key (letters in lower case) -> the host's key slot
    buttonSlots: new Map(),  // the handheld's button names ("A", "UP", "CLEFT") -> their numbers
    hiddenSinceLastPass: false,
    persisting: false,       // the SD folder is being written back to the browser's storage
    persistFailed: false,
    endAfterPersist: null,   // the game's status, to report once the write-back is done
    passes: 0,               // frames shown
    changed: null,           // {x0, y0, x1, y1}: the block of the frames put since the view was drawn
    // The passes' time (performance.now) and the view's drawing time, which ends with reading back
    // a pixel (so that the browser has done it) where finishDrawing is set (page_bench.mjs).
    timing: { passStart: 0, passMs: 0, firstFrameMs: null, drawMs: 0, finishDrawing: false },
    saves: 0,                // copies of the SD folder into the browser's storage
    storage: 'starting',     // 'browser' or 'memory' once the game has started
    status: null,            // the game's exit status once it has returned, null while it runs
    waiting: false,          // another tab plays the game: this one waits to take over
    notices: [],             // every notice shown over the view, in order
    howToPlay: [],           // [{topic, text}, ...] from the program, for the help
    setKeys(keys, buttons, kinds, sources) {
      this.keySlots = new Map(keys.map((name, slot) => [name, slot]));
      this.buttonSlots = new Map(buttons.map((name, slot) => [name, slot]));
      kinds.forEach((name, number) => { eventKind[name] = number; });
      sources.forEach((name, number) => { buttonSource[name] = number; });
    },
    // How to play, from the program (platform/host/how_to_play.cpp): [{topic, text}, ...].
    setHowToPlay(topics, texts) {
      this.howToPlay = topics.map((topic, k) => ({topic, text: texts[k]}));
    },
    note(text) {
      noteLine.textContent = text;
      noteLine.hidden = text === '';
      fit();
    },
    // A line over the top of the view for two seconds; a newer one replaces it.
    notice(text) {
      this.notices.push(text);
      noticeLine.textContent = text;
      noticeLine.hidden = false;
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(() => { noticeLine.hidden = true; }, noticeMilliseconds);
    },
    ended(status) {
      this.status = status;
      playAgainButton.hidden = false;
      this.note('The game has ended.');
      playAgainButton.focus();
    },
  };
  window.tesseravoltixPage = page;

  function queue(what, first, second) {
    if (what !== undefined) page.events.push(what, first, second);
  }

  function queueButton(name, down, source) {
    const slot = page.buttonSlots.get(name);
    if (slot !== undefined) queue(down ? eventKind.BUTTON_DOWN : eventKind.BUTTON_UP, slot, source);
  }

  // ---- Settings, kept in the browser's storage where it has one ----
  const settingsKey = 'tesseravoltix.settings';
  const scalingModes = {
    sharp: 'Scaling: sharp fill',   // whole steps of nearest pixels, then linear to the room
    whole: 'Scaling: whole steps',  // whole steps only, black bars around
    smooth: 'Scaling: smooth',      // linear all the way
  };
  const settings = { scaling: 'sharp' };

  function readSettings() {
    try {
      const kept = JSON.parse(localStorage.getItem(settingsKey) ?? '{}');
      if (kept && Object.hasOwn(scalingModes, kept.scaling)) settings.scaling = kept.scaling;
    } catch (error) {
      console.warn('TESSERAVOLTIX: the page\'s settings cannot be read:', error);
    }
  }

  function keepSettings() {
    try {
      localStorage.setItem(settingsKey, JSON.stringify(settings));
    } catch (error) {
      console.warn('TESSERAVOLTIX: the page\'s settings cannot be kept:', error);
    }
  }

  // ---- Scaling: the view canvas has the device's pixels of the room it is shown in ----
  const prescaled = document.createElement('canvas');
  const viewContext = view.getContext('2d');
  let wholeSteps = 1;  // the nearest-pixel factor drawn before the linear step (0: none)

  // How many device pixels each handheld pixel gets, and the whole factor drawn first.
  function scalingFor(room) {
    const fill = Math.min(room.width / handheldWidth, room.height / handheldHeight);
    if (settings.scaling === 'smooth') return { size: fill, whole: 0 };
    if (settings.scaling === 'whole' && fill >= 1) return { size: Math.floor(fill), whole: Math.floor(fill) };
    // Sharp fill: up by the whole factor just above, then down to the room; below 1x, down only.
    return { size: fill, whole: Math.max(1, Math.ceil(fill - 1e-9)) };
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = { width: stage.clientWidth * ratio, height: stage.clientHeight * ratio };
    const { size, whole } = scalingFor(room);
    const width = Math.max(1, Math.floor(handheldWidth * size));
    const height = Math.max(1, Math.floor(handheldHeight * size));
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
    }
    view.style.width = width / ratio + 'px';
    view.style.height = height / ratio + 'px';
    placeNotice(width / ratio);
    wholeSteps = whole;
    scalingButton.textContent = scalingModes[settings.scaling];
    drawView();
  }

  // The notice across the top of the view, its text sized to the view as the window's is.
  function placeNotice(viewWidth) {
    noticeLine.style.left = view.offsetLeft + 'px';
    noticeLine.style.top = view.offsetTop + 'px';
    noticeLine.style.width = viewWidth + 'px';
    noticeLine.style.fontSize = Math.max(12, viewWidth / handheldWidth * 10) + 'px';
  }

  // What the view is drawn from: the frames, or (sharp fill) their copy made wholeSteps times
  // larger with nearest pixels, which the linear step then shrinks; and whether it filters.
  function viewSource() {
    const width = handheldWidth * wholeSteps;
    const height = handheldHeight * wholeSteps;
    const prescaling = wholeSteps > 1 && (width !== view.width || height !== view.height);
    const source = prescaling ? prescaled : frames;
    const exact = source.width === view.width && source.height === view.height;
    const whole = wholeSteps > 0 && view.width % handheldWidth === 0 && view.height % handheldHeight === 0;
    return { source, factor: prescaling ? wholeSteps : 1, smooth: !(exact || whole) };
  }

  // The frames' block [x0, x1) x [y0, y1) copied into the larger copy, crisp.
  function prescale(factor, x0, y0, x1, y1) {
    if (prescaled.width !== handheldWidth * factor || prescaled.height !== handheldHeight * factor) {
      prescaled.width = handheldWidth * factor;
      prescaled.height = handheldHeight * factor;
    }
    const context = prescaled.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(frames, x0, y0, x1 - x0, y1 - y0, x0 * factor, y0 * factor, (x1 - x0) * factor, (y1 - y0) * factor);
  }

  // The whole view, drawn anew.
  function drawView() {
    page.changed = null;
    const { source, factor, smooth } = viewSource();
    if (factor > 1) prescale(factor, 0, 0, handheldWidth, handheldHeight);
    viewContext.imageSmoothingEnabled = smooth;
    viewContext.imageSmoothingQuality = 'low';  // bilinear
    viewContext.drawImage(source, 0, 0, view.width, view.height);
  }

  // Only the view's pixels that show the frames' block put since the last drawing: the block and,
  // where the view filters, a margin drawn from a little more of the source, clipped to one pixel
  // around the block, so that the filter sees the same neighbours as in a whole drawing.
  function drawChanged() {
    const { x0, y0, x1, y1 } = page.changed;
    page.changed = null;
    const { source, factor, smooth } = viewSource();
    const margin = smooth ? 2 : 0;
    const from = [Math.max(0, x0 - margin), Math.max(0, y0 - margin),
                  Math.min(handheldWidth, x1 + margin), Math.min(handheldHeight, y1 + margin)];
    if (factor > 1) prescale(factor, ...from);
    const scaleX = view.width / handheldWidth, scaleY = view.height / handheldHeight;
    viewContext.save();
    if (smooth) {
      const left = Math.floor((x0 - 1) * scaleX), top = Math.floor((y0 - 1) * scaleY);
      viewContext.beginPath();
      viewContext.rect(left, top, Math.ceil((x1 + 1) * scaleX) - left, Math.ceil((y1 + 1) * scaleY) - top);
      viewContext.clip();
    }
    viewContext.imageSmoothingEnabled = smooth;
    viewContext.imageSmoothingQuality = 'low';
    const [fx0, fy0, fx1, fy1] = from;
    viewContext.drawImage(source, fx0 * factor, fy0 * factor, (fx1 - fx0) * factor, (fy1 - fy0) * factor,
                          fx0 * scaleX, fy0 * scaleY, (fx1 - fx0) * scaleX, (fy1 - fy0) * scaleY);
    viewContext.restore();
  }

  scalingButton.addEventListener('click', () => {
    const modes = Object.keys(scalingModes);
    settings.scaling = modes[(modes.indexOf(settings.scaling) + 1) % modes.length];
    keepSettings();
    fit();
  });

  // ---- Keys ----
  function keyName(event) {
    return event.key.length === 1 ? event.key.toLowerCase() : event.key;
  }

  window.addEventListener('keydown', event => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;  // the browser's own shortcuts
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) return;
    const slot = page.keySlots.get(keyName(event));
    if (slot === undefined) return;
    event.preventDefault();
    if (!event.repeat) queue(eventKind.KEY_DOWN, slot, 0);
  });

  window.addEventListener('keyup', event => {
    const slot = page.keySlots.get(keyName(event));
    if (slot === undefined) return;
    event.preventDefault();
    queue(eventKind.KEY_UP, slot, 0);
  });

  // ---- The stylus: one pointer at a time (any finger, so another may hold a button), followed
  // outside the canvas while it is down ----
  let stylusPointer = null;

  function canvasPoint(event) {
    const box = view.getBoundingClientRect();
    return [
      Math.floor(((event.clientX - box.left) * handheldWidth) / box.width),
      Math.floor(((event.clientY - box.top) * handheldHeight) / box.height),
    ];
  }

  view.addEventListener('pointerdown', event => {
    if (stylusPointer !== null) return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    event.preventDefault();
    stylusPointer = event.pointerId;
    view.setPointerCapture(event.pointerId);
    queue(eventKind.POINTER_DOWN, ...canvasPoint(event));
  });

  view.addEventListener('pointermove', event => {
    if (event.pointerId !== stylusPointer) return;
    queue(eventKind.POINTER_MOVE, ...canvasPoint(event));
  });

  function lift(event) {
    if (event.pointerId !== stylusPointer) return;
    stylusPointer = null;
    queue(eventKind.POINTER_UP, 0, 0);
  }
  for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) view.addEventListener(name, lift);
  window.addEventListener('pointerup', lift);
  view.addEventListener('contextmenu', event => event.preventDefault());

  // ---- On-screen buttons on touch screens: each finger holds the button under it, and sliding
  // onto another button (or another arm of the D-pad) moves the hold there ----
  const fingerButtons = new Map();  // pointerId -> the button name it holds (or null)
  const buttonHolders = new Map();  // button name -> how many fingers hold it
  const controls = document.querySelectorAll('.controls');
  const dpad = document.getElementById('dpad');

  function dpadDirection(x, y) {
    const box = dpad.getBoundingClientRect();
    const dx = x - (box.left + box.width / 2);
    const dy = y - (box.top + box.height / 2);
    if (Math.max(Math.abs(dx), Math.abs(dy)) < box.width * 0.1) return null;  // the centre: nothing
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'LEFT' : 'RIGHT';
    return dy < 0 ? 'UP' : 'DOWN';
  }

  function buttonAt(x, y) {
    const element = document.elementFromPoint(x, y);
    if (!element) return null;
    if (element.closest('#dpad')) return dpadDirection(x, y);
    const button = element.closest('.controls [data-button]');
    return button ? button.dataset.button : null;
  }

  function showHeld(name, held) {
    if (['UP', 'DOWN', 'LEFT', 'RIGHT'].includes(name)) {
      if (held) dpad.dataset.held = name;
      else if (dpad.dataset.held === name) delete dpad.dataset.held;
      return;
    }
    document.querySelector(`.controls [data-button="${name}"]`)?.classList.toggle('held', held);
  }

  function holdButton(name, change) {
    if (name === null) return;
    const before = buttonHolders.get(name) ?? 0;
    const after = Math.max(0, before + change);
    buttonHolders.set(name, after);
    if ((before === 0) === (after === 0)) return;
    queueButton(name, after > 0, buttonSource.ON_SCREEN);
    showHeld(name, after > 0);
  }

  function moveFinger(event) {
    if (!fingerButtons.has(event.pointerId)) return;
    const name = buttonAt(event.clientX, event.clientY);
    const before = fingerButtons.get(event.pointerId);
    if (name === before) return;
    fingerButtons.set(event.pointerId, name);
    holdButton(name, +1);
    holdButton(before, -1);
  }

  function liftFinger(event) {
    if (!fingerButtons.has(event.pointerId)) return;
    holdButton(fingerButtons.get(event.pointerId), -1);
    fingerButtons.delete(event.pointerId);
  }

  function releaseFingers() {
    fingerButtons.clear();
    for (const name of buttonHolders.keys()) showHeld(name, false);
    buttonHolders.clear();
  }

  for (const area of controls) {
    area.addEventListener('pointerdown', event => {
      event.preventDefault();
      area.setPointerCapture(event.pointerId);
      fingerButtons.set(event.pointerId, null);
      moveFinger(event);
    });
    area.addEventListener('pointermove', moveFinger);
    for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) area.addEventListener(name, liftFinger);
    area.addEventListener('contextmenu', event => event.preventDefault());
  }

  const coarsePointer = window.matchMedia('(pointer: coarse)');
  function showControls() {
    document.body.classList.toggle('touch', coarsePointer.matches);
    for (const area of controls) area.hidden = !coarsePointer.matches;
    fit();
  }
  coarsePointer.addEventListener('change', showControls);

  // ---- Gamepads (the standard mapping), by position as the handheld's buttons sit: south B,
  // east A, west Y, north X, shoulders and triggers L and R, back SELECT, start START, the d-pad,
  // the left stick as the Circle Pad ----
  const padButtons = ['B', 'A', 'Y', 'X', 'L', 'R', 'L', 'R', 'SELECT', 'START', null, null, 'UP', 'DOWN', 'LEFT', 'RIGHT'];
  const stickDeadZone = 8000 / 32767;  // as the window's
  let padHeld = new Set();

  function padsHeld() {
    const held = new Set();
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      pad.buttons.forEach((button, index) => {
        if (padButtons[index] && button.pressed) held.add(padButtons[index]);
      });
      const [x = 0, y = 0] = pad.axes;
      if (x < -stickDeadZone) held.add('CLEFT');
      if (x > stickDeadZone) held.add('CRIGHT');
      if (y < -stickDeadZone) held.add('CUP');
      if (y > stickDeadZone) held.add('CDOWN');
    }
    return held;
  }

  function readPads() {
    const held = document.hidden ? new Set() : padsHeld();
    for (const name of held) if (!padHeld.has(name)) queueButton(name, true, buttonSource.GAMEPAD);
    for (const name of padHeld) if (!held.has(name)) queueButton(name, false, buttonSource.GAMEPAD);
    padHeld = held;
  }

  // Each animation frame: the pads are read and what changed of the frame is shown in the view.
  function everyFrame() {
    readPads();
    if (page.changed) {  // nothing when the frame did not change
      const start = performance.now();
      drawChanged();
      if (page.timing.finishDrawing) viewContext.getImageData(0, 0, 1, 1);
      page.timing.drawMs += performance.now() - start;
    }
    requestAnimationFrame(everyFrame);
  }
  requestAnimationFrame(everyFrame);

  // ---- Losing the page lets go of everything ----
  function releaseAll() {
    stylusPointer = null;
    releaseFingers();
    padHeld = new Set();
    queue(eventKind.RELEASE_ALL, 0, 0);
  }
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
  });

  // ---- The page's own buttons ----
  playAgainButton.addEventListener('click', () => {
    playAgainButton.hidden = true;
    page.status = null;
    page.note('');
    view.focus?.();
    Module._tesseravoltix_play_again(page.storage === 'browser' ? 1 : 0);
  });

  // Fullscreen shows the whole page (the on-screen buttons too); Escape leaves it, as browsers do.
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(error => page.note('Fullscreen is refused: ' + error.message));
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
    fullscreenButton.blur();
  });

  window.addEventListener('resize', fit);
  readSettings();
  showControls();

  // ---- The game's module ----
  window.Module = {
    print: text => console.log(text),
    printErr: text => console.error(text),
    onAbort: reason => page.note('The game stopped: ' + reason),
  };

  // The program is built with WebAssembly's 128-bit vectors: a browser without them could not
  // even compile it. This one-function module (i32.const 0, i8x16.splat) tells beforehand.
  const vectorTest = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 5, 1, 0x60, 0, 1, 0x7b, 3, 2, 1, 0,
                                     0x0a, 8, 1, 6, 0, 0x41, 0, 0xfd, 0x0f, 0x0b]);

  function startGame() {
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(vectorTest)) {
      page.note('This browser is too old for TESSERAVOLTIX: it needs WebAssembly with 128-bit vectors ' +
                '(Chrome or Edge 91, Firefox 89, Safari 16.4 or later).');
      return;
    }
    const script = document.createElement('script');
    script.src = 'tesseravoltix.js';
    document.body.appendChild(script);
  }

  // ---- One game per origin: all its tabs share the one SD folder in the browser's storage ----
  // The tab holds a Web Lock for as long as it is open (the browser lets go when it closes or
  // crashes). A second tab does not start a game that would overwrite the first one's progress:
  // it says so, waits for the lock, and offers to play once the other tab is closed.
  const lockName = 'tesseravoltix-sd-folder';
  const heldUntilThePageGoes = new Promise(() => {});

  function waitToTakeOver() {
    page.waiting = true;
    page.note('TESSERAVOLTIX is open in another tab. Close that tab to play here.');
    navigator.locks.request(lockName, () => {
      page.note('The other tab is closed.');
      takeOver.hidden = false;
      fit();
      takeOver.querySelector('button').addEventListener('click', () => {
        takeOver.hidden = true;
        page.waiting = false;
        page.note('');
        startGame();
      }, { once: true });
      return heldUntilThePageGoes;
    });
  }

  // ---- Offline: the service worker keeps the page's files after the first visit ----
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(error => {
      console.warn('TESSERAVOLTIX: the page cannot be kept for playing offline:', error);
    });
  }

  if (!navigator.locks) {
    startGame();  // a browser without Web Locks: nothing to tell the tabs apart with
  } else {
    navigator.locks.request(lockName, { ifAvailable: true }, lock => {
      if (lock === null) {
        waitToTakeOver();
        return undefined;
      }
      startGame();
      return heldUntilThePageGoes;
    });
  }
})();
