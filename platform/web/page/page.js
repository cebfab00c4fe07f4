// The page around the game: it lays out and scales the frames in the room the page has, turns the
// page's keys, pointers, on-screen buttons and gamepads into events queued for the web host
// (platform/web/page_input.hpp reads them), asks before SELECT quits, shows the notes, the notices
// over the view, the help and the page's own buttons (play again, help, scaling, layout,
// fullscreen), keeps the page's settings in the browser's storage, keeps what the browser tests
// read (tesseravoltixPage.passes, .saves, .storage, .status, .notices, .screens), and starts the
// game only in one tab at a time.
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
    hidden: document.hidden,  // the page is hidden (another tab, a minimised window), kept at each change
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
    holding: null,           // what holds the game (no pass, no input): 'quit' (the question), 'help' or null
    selectKeySlots: new Set(),  // the key slots that are SELECT
    howToPlay: [],           // [{topic, text}, ...] from the program, for the help
    setKeys(keys, buttons, kinds, sources, selectKeys) {
      this.keySlots = new Map(keys.map((name, slot) => [name, slot]));
      this.buttonSlots = new Map(buttons.map((name, slot) => [name, slot]));
      kinds.forEach((name, number) => { eventKind[name] = number; });
      sources.forEach((name, number) => { buttonSource[name] = number; });
      this.selectKeySlots = new Set(selectKeys.map(name => this.keySlots.get(name)));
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
    if (what === undefined || keptFromTheGame(what, first)) return;
    page.events.push(what, first, second);
  }

  function queueButton(name, down, source) {
    const slot = page.buttonSlots.get(name);
    if (slot !== undefined) queue(down ? eventKind.BUTTON_DOWN : eventKind.BUTTON_UP, slot, source);
  }

  // ---- SELECT asks first: from any source (a key, the on-screen button, a pad) it shows the
  // question over the screens, the game paused under it and getting no input; a second SELECT or
  // the Quit button gives the game its SELECT, anything else returns to the game, which gets
  // nothing of that input ----
  const quitQuestion = document.getElementById('quit-question');
  const quitButton = document.getElementById('quit-confirm');
  document.fonts?.load('16px "MiniSet2"').catch(() => {});  // the game's font, ready before the question shows

  function isSelectPress(kind, first) {
    if (kind === eventKind.KEY_DOWN) return page.selectKeySlots.has(first);
    return kind === eventKind.BUTTON_DOWN && first === page.buttonSlots.get('SELECT');
  }

  // Whether the page keeps this event from the game, answering it itself.
  function keptFromTheGame(kind, first) {
    if (page.holding === 'quit') {
      if (isSelectPress(kind, first)) quitGame();
      else if (kind === eventKind.KEY_DOWN || kind === eventKind.BUTTON_DOWN || kind === eventKind.POINTER_DOWN) playOn();
      return kind !== eventKind.RELEASE_ALL;
    }
    if (page.holding) return kind !== eventKind.RELEASE_ALL;
    if (!isSelectPress(kind, first) || page.status !== null) return false;
    askToQuit();
    return true;
  }

  function askToQuit() {
    page.holding = 'quit';
    quitQuestion.hidden = false;
    quitButton.focus();
  }

  function closeQuitQuestion() {
    page.holding = null;
    quitQuestion.hidden = true;
    document.activeElement?.blur();
  }

  function playOn() {
    closeQuitQuestion();
  }

  // The game gets its SELECT: a press and its release, which the next sample still sees.
  function quitGame() {
    closeQuitQuestion();
    const select = page.buttonSlots.get('SELECT');
    page.events.push(eventKind.BUTTON_DOWN, select, buttonSource.ON_SCREEN, eventKind.BUTTON_UP, select, buttonSource.ON_SCREEN);
  }

  quitButton.addEventListener('click', quitGame);
  // Play on, or anywhere else over the screens: back to the game.
  quitQuestion.addEventListener('click', event => {
    if (event.target !== quitButton) playOn();
  });
  quitQuestion.addEventListener('contextmenu', event => event.preventDefault());

  // Keys while the page holds the game are its answers, never the game's (Tab moves between the
  // buttons, Enter and Space press the one in focus).
  window.addEventListener('keydown', event => {
    if (!page.holding || event.ctrlKey || event.metaKey || event.altKey || event.key === 'Tab') return;
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) return;
    event.stopImmediatePropagation();
    if (event.key !== 'Escape') event.preventDefault();  // Escape still leaves fullscreen
    if (event.repeat) return;
    if (page.holding === 'quit') {
      if (page.selectKeySlots.has(page.keySlots.get(keyName(event)))) quitGame();
      else playOn();
    } else if (['Escape', '?', 'Enter'].includes(event.key)) {
      closeHelp();
    }
  }, true);

  // ---- How to play: the program's text (platform/host/how_to_play.cpp) and the page's keys
  // behind the "?" button, over the whole page, the game waiting under it. The first visit points
  // at the button ----
  const helpButton = document.getElementById('help');
  const helpPage = document.getElementById('help-page');
  const helpClose = document.getElementById('help-close');

  function textElement(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  function showHelp() {
    if (page.holding === 'quit') playOn();
    document.getElementById('how-to-play').replaceChildren(
      ...page.howToPlay.flatMap(({ topic, text }) => [textElement('dt', topic), textElement('dd', text)]));
    document.getElementById('help-keys').replaceChildren(...Array.from(document.getElementById('legend').children, keys => {
      const line = document.createElement('p');
      line.append(...keys.cloneNode(true).childNodes);
      return line;
    }));
    helpButton.classList.remove('beckon');
    page.holding = 'help';
    helpPage.hidden = false;
    helpPage.scrollTop = 0;
    helpClose.focus({ preventScroll: true });  // Enter closes it; the text is read from the top
  }

  function closeHelp() {
    page.holding = null;
    helpPage.hidden = true;
    helpButton.blur();
    document.activeElement?.blur();
  }

  // Once, on the first visit: the button is lit until the help is opened.
  function beckonToHelp() {
    if (settings.helpSeen) return;
    helpButton.classList.add('beckon');
    settings.helpSeen = true;
    keepSettings();
  }

  helpButton.addEventListener('click', showHelp);
  helpClose.addEventListener('click', closeHelp);
  helpPage.addEventListener('click', event => {
    if (event.target === helpPage) closeHelp();  // beside the text
  });

  // ---- Settings, kept in the browser's storage where it has one ----
  const settingsKey = 'tesseravoltix.settings';
  const scalingModes = {
    sharp: 'Scaling: sharp fill',   // whole steps of nearest pixels, then linear to the room
    whole: 'Scaling: whole steps',  // whole steps only, black bars around
    smooth: 'Scaling: smooth',      // linear all the way
  };
  const settings = { scaling: 'sharp', layout: 'auto', helpSeen: false };

  function readSettings() {
    try {
      const kept = JSON.parse(localStorage.getItem(settingsKey) ?? '{}');
      if (kept && Object.hasOwn(scalingModes, kept.scaling)) settings.scaling = kept.scaling;
      if (kept && (kept.layout === 'auto' || Object.hasOwn(layouts, kept.layout))) settings.layout = kept.layout;
      if (kept && kept.helpSeen === true) settings.helpSeen = true;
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

  // ---- Layouts: the window's three. Each says, in the touch screen's pixels, where the screens
  // sit in it (the top screen's rectangle, the touch screen's corner) and which parts of the
  // 400 x 480 frame it shows where: [from x, y, width, height, to x, y, width, height] ----
  const layouts = {
    stacked: { name: 'stacked', label: 'stacked', width: 400, height: 480, top: [0, 0, 400, 240], bottom: [40, 240],
               parts: [[0, 0, 400, 480, 0, 0, 400, 480]] },
    side: { name: 'side', label: 'side by side', width: 720, height: 240, top: [0, 0, 400, 240], bottom: [400, 0],
            parts: [[0, 0, 400, 240, 0, 0, 400, 240], [40, 240, 320, 240, 400, 0, 320, 240]] },
    bottom: { name: 'bottom', label: 'touch screen', width: 320, height: 240, top: null, bottom: [0, 0],
              parts: [[40, 240, 320, 240, 0, 0, 320, 240]] },
  };
  const fingersNeed = 400;  // CSS px across the touch screen, below which it is shown alone
  const smallestTop = 0.5;  // the top screen's scale beside the touch screen's, below which it is left out
  let layout = layouts.stacked;

  const scaleIn = (room, shape) => Math.min(room.width / shape.width, room.height / shape.height);

  // The layout chosen for a room (CSS px) when the player has chosen none: of the two that show
  // both screens, the one that shows the touch screen larger; on a touch screen, where fingers play
  // on it, the touch screen alone when both would show it narrower than fingersNeed.
  function automaticLayout(room) {
    const both = scaleIn(room, layouts.side) > scaleIn(room, layouts.stacked) ? layouts.side : layouts.stacked;
    if (!document.body.classList.contains('touch') || 320 * scaleIn(room, both) >= fingersNeed) return both;
    return layouts.bottom;
  }

  // The touch screen as large as the room allows and, where that leaves height above it (a phone
  // held upright), the top screen there as large as it fits, never larger than the touch screen:
  // the preview and the time bar stay in sight.
  function touchScreenFirst(room) {
    const scale = scaleIn(room, layouts.bottom);
    const top = Math.min(1, (room.height / scale - 240) / 240, room.width / scale / 400);
    if (top < smallestTop) return layouts.bottom;
    const width = Math.max(320, 400 * top);
    const [topX, bottomX] = [(width - 400 * top) / 2, (width - 320) / 2];
    return { ...layouts.bottom, width, height: 240 * (1 + top), scaled: true,
             top: [topX, 0, 400 * top, 240 * top], bottom: [bottomX, 240 * top],
             parts: [[0, 0, 400, 240, topX, 0, 400 * top, 240 * top], [40, 240, 320, 240, bottomX, 240 * top, 320, 240]] };
  }

  function stageRoom() {
    return { width: stage.clientWidth, height: stage.clientHeight };
  }

  function chooseLayout() {
    const room = stageRoom();
    const chosen = settings.layout === 'auto' ? automaticLayout(room) : layouts[settings.layout];
    layout = chosen === layouts.bottom ? touchScreenFirst(room) : chosen;
    const label = 'Layout: ' + layout.label;
    layoutButton.textContent = settings.layout === 'auto' ? label + ' (auto)' : label;
  }

  // Where the screens are on the view, in CSS px from its corner (the browser tests read it).
  function screensShown(scale) {
    const placed = ([x, y, width = 320, height = 240]) => ({ x: x * scale, y: y * scale, width: width * scale, height: height * scale });
    return { layout: layout.name, parts: layout.parts, top: layout.top && placed(layout.top), bottom: placed(layout.bottom) };
  }

  // The Layout button: automatic, then each layout the automatic choice does not show now.
  const layoutButton = document.getElementById('layout');
  layoutButton.addEventListener('click', () => {
    const shownByItself = automaticLayout(stageRoom()).name;
    const turn = ['auto', ...Object.keys(layouts).filter(name => name !== shownByItself)];
    settings.layout = turn[(turn.indexOf(settings.layout) + 1) % turn.length];
    keepSettings();
    fit();
  });

  // ---- Scaling: the view canvas has the device's pixels of the room it is shown in ----
  const prescaled = document.createElement('canvas');
  const viewContext = view.getContext('2d');
  let wholeSteps = 1;  // the nearest-pixel factor drawn before the linear step (0: none)

  // How many device pixels each handheld pixel gets, and the whole factor drawn first.
  function scalingFor(room) {
    const fill = Math.min(room.width / layout.width, room.height / layout.height);
    if (settings.scaling === 'smooth') return { size: fill, whole: 0 };
    if (settings.scaling === 'whole' && fill >= 1) return { size: Math.floor(fill), whole: Math.floor(fill) };
    // Sharp fill: up by the whole factor just above, then down to the room; below 1x, down only.
    return { size: fill, whole: Math.max(1, Math.ceil(fill - 1e-9)) };
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    chooseLayout();
    const room = { width: stage.clientWidth * ratio, height: stage.clientHeight * ratio };
    const { size, whole } = scalingFor(room);
    const width = Math.max(1, Math.floor(layout.width * size));
    const height = Math.max(1, Math.floor(layout.height * size));
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
    }
    view.style.width = width / ratio + 'px';
    view.style.height = height / ratio + 'px';
    placeNotice(width / ratio);
    page.screens = screensShown(width / ratio / layout.width);
    wholeSteps = whole;
    scalingButton.textContent = scalingModes[settings.scaling];
    drawView();
  }

  // The notice across the top of the view, its text sized to the view as the window's is.
  function placeNotice(viewWidth) {
    noticeLine.style.left = view.offsetLeft + 'px';
    noticeLine.style.top = view.offsetTop + 'px';
    noticeLine.style.width = viewWidth + 'px';
    noticeLine.style.fontSize = Math.max(12, viewWidth / layout.width * 10) + 'px';
  }

  // What the view is drawn from: the frames, or (sharp fill) their copy made wholeSteps times
  // larger with nearest pixels, which the linear step then shrinks; and whether it filters (a
  // layout with a screen scaled apart from the other is smoothed all over).
  function viewSource() {
    const prescaling = wholeSteps > 1 && (layout.width * wholeSteps !== view.width || layout.height * wholeSteps !== view.height);
    const factor = prescaling ? wholeSteps : 1;
    const exact = !layout.scaled && layout.width * factor === view.width && layout.height * factor === view.height;
    const whole = !layout.scaled && wholeSteps > 0 && view.width % layout.width === 0 && view.height % layout.height === 0;
    return { source: prescaling ? prescaled : frames, factor, smooth: !(exact || whole) };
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

  // Where each part of the frame the layout shows lands on the view, on whole device pixels so
  // that no edge is blurred into black: its source rectangle, its corner and its scale.
  function placedParts() {
    const across = view.width / layout.width;
    const down = view.height / layout.height;
    return layout.parts.map(([x, y, width, height, toX, toY, toWidth, toHeight]) => {
      const left = Math.round(toX * across);
      const top = Math.round(toY * down);
      return { x, y, width, height, left, top, scaleX: (Math.round((toX + toWidth) * across) - left) / width,
               scaleY: (Math.round((toY + toHeight) * down) - top) / height };
    });
  }

  // The whole view, drawn anew.
  function drawView() {
    page.changed = null;
    const { source, factor, smooth } = viewSource();
    if (factor > 1) prescale(factor, 0, 0, handheldWidth, handheldHeight);
    viewContext.imageSmoothingEnabled = smooth;
    viewContext.imageSmoothingQuality = 'low';  // bilinear
    for (const { x, y, width, height, left, top, scaleX, scaleY } of placedParts()) {
      viewContext.drawImage(source, x * factor, y * factor, width * factor, height * factor, left, top,
                            width * scaleX, height * scaleY);
    }
  }

  // Only the view's pixels that show the frames' block put since the last drawing, part by part
  // of the layout: the block and, where the view filters, a margin drawn from a little more of the
  // part, clipped to one pixel around the block, so that the filter sees the same neighbours as in
  // a whole drawing.
  function drawChanged() {
    const changed = page.changed;
    page.changed = null;
    const { source, factor, smooth } = viewSource();
    const margin = smooth ? 2 : 0;
    for (const part of placedParts()) {
      const [x0, y0] = [Math.max(changed.x0, part.x), Math.max(changed.y0, part.y)];
      const [x1, y1] = [Math.min(changed.x1, part.x + part.width), Math.min(changed.y1, part.y + part.height)];
      if (x0 >= x1 || y0 >= y1) continue;
      const from = [Math.max(part.x, x0 - margin), Math.max(part.y, y0 - margin),
                    Math.min(part.x + part.width, x1 + margin), Math.min(part.y + part.height, y1 + margin)];
      if (factor > 1) prescale(factor, ...from);
      const at = (value, start, corner, scale) => corner + (value - start) * scale;
      viewContext.save();
      if (smooth) {
        const left = Math.floor(at(x0 - 1, part.x, part.left, part.scaleX));
        const top = Math.floor(at(y0 - 1, part.y, part.top, part.scaleY));
        viewContext.beginPath();
        viewContext.rect(left, top, Math.ceil(at(x1 + 1, part.x, part.left, part.scaleX)) - left,
                         Math.ceil(at(y1 + 1, part.y, part.top, part.scaleY)) - top);
        viewContext.clip();
      }
      viewContext.imageSmoothingEnabled = smooth;
      viewContext.imageSmoothingQuality = 'low';
      const [fx0, fy0, fx1, fy1] = from;
      viewContext.drawImage(source, fx0 * factor, fy0 * factor, (fx1 - fx0) * factor, (fy1 - fy0) * factor,
                            at(fx0, part.x, part.left, part.scaleX), at(fy0, part.y, part.top, part.scaleY),
                            (fx1 - fx0) * part.scaleX, (fy1 - fy0) * part.scaleY);
      viewContext.restore();
    }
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

  // A point on the view as a point of the 400 x 480 frame, measured from the bottom screen (which
  // every layout shows), so that a stylus dragged off it stays at its nearest edge.
  function canvasPoint(event) {
    const box = view.getBoundingClientRect();
    const [left, top] = layout.bottom;
    return [
      Math.floor(((event.clientX - box.left) * layout.width) / box.width - left) + 40,
      Math.floor(((event.clientY - box.top) * layout.height) / box.height - top) + 240,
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
  // The pads the browser says are connected, by index: navigator.getGamepads() costs a fraction of
  // a millisecond a frame, so it is called only while there is one.
  const padsConnected = new Set();
  window.addEventListener('gamepadconnected', event => padsConnected.add(event.gamepad.index));
  window.addEventListener('gamepaddisconnected', event => padsConnected.delete(event.gamepad.index));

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

  // What the pads hold now against what they held: the changes queued. With no pad left (the last
  // one gone), whatever a pad held is let go.
  function readPads() {
    if (padsConnected.size === 0 && padHeld.size === 0) return;
    const held = document.hidden || padsConnected.size === 0 ? new Set() : padsHeld();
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
    page.hidden = document.hidden;
    if (page.hidden) releaseAll();
  });

  // ---- The page's own buttons ----
  playAgainButton.addEventListener('click', () => {
    playAgainButton.hidden = true;
    startAfresh();
    view.focus?.();
    Module._tesseravoltix_play_again(page.storage === 'browser' ? 1 : 0);
  });

  // Play again starts as a fresh visit does: no input of the last game waiting, nothing held, no
  // question or notice showing, no end to report (the program sets the game's variables back).
  function startAfresh() {
    page.events.length = 0;
    stylusPointer = null;
    releaseFingers();
    closeQuitQuestion();
    clearTimeout(noticeTimer);
    noticeLine.hidden = true;
    page.persistFailed = false;
    page.endAfterPersist = null;
    page.status = null;
    page.note('');
  }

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
  new ResizeObserver(fit).observe(stage);  // the room changes with the lines and buttons below too
  readSettings();
  showControls();
  beckonToHelp();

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
