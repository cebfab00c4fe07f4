// The page around the game: it fits the canvas to the window by whole steps, turns the page's
// keys and pointer into events queued for the web host (platform/web/page_input.hpp reads them),
// shows the notes under the canvas, keeps the counts the browser tests read
// (tesseravoltixPage.passes, .saves, .storage), and starts the game only in one tab at a time.
'use strict';

(function () {
  const canvas = document.getElementById('screens');
  const below = document.getElementById('below');
  const noteLine = document.getElementById('note');
  const takeOver = document.getElementById('take-over');
  const handheldWidth = canvas.width;
  const handheldHeight = canvas.height;

  // The kinds of platform::PageEvent, in its order.
  const KEY_DOWN = 0, KEY_UP = 1, POINTER_DOWN = 2, POINTER_MOVE = 3, POINTER_UP = 4, RELEASE_ALL = 5;

  const page = {
    canvas,
    context: canvas.getContext('2d'),
    events: [],            // three numbers an event: kind, key slot or x, y
    keySlots: new Map(),   // KeyboardEvent.key (letters in lower case) -> the host's key slot
    hiddenSinceLastPass: false,
    persisting: false,     // the SD folder is being written back to the browser's storage
    persistFailed: false,
    endAfterPersist: null, // the game's status, to report once the write-back is done
    passes: 0,             // frames shown
    saves: 0,              // copies of the SD folder into the browser's storage
    storage: 'starting',   // 'browser' or 'memory' once the game has started
    status: null,          // the game's exit status once it has returned
    waiting: false,        // another tab plays the game: this one waits to take over
    setKeys(names) {
      this.keySlots = new Map(names.map((name, slot) => [name, slot]));
    },
    note(text) {
      noteLine.textContent = text;
      noteLine.hidden = text === '';
      fit();
    },
    ended(status) {
      this.status = status;
      this.note('The game has ended. Reload the page to play again.');
    },
  };
  window.tesseravoltixPage = page;

  function queue(kind, first, second) {
    page.events.push(kind, first, second);
  }

  // The biggest whole number of device pixels per canvas pixel that fits beside the text below.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = {
      width: document.documentElement.clientWidth * ratio,
      height: (window.innerHeight - below.offsetHeight - 16) * ratio,
    };
    const scale = Math.max(1, Math.floor(Math.min(room.width / handheldWidth, room.height / handheldHeight)));
    canvas.style.width = (handheldWidth * scale) / ratio + 'px';
    canvas.style.height = (handheldHeight * scale) / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- Keys ----
  function keyName(event) {
    return event.key.length === 1 ? event.key.toLowerCase() : event.key;
  }

  window.addEventListener('keydown', event => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;  // the browser's own shortcuts
    const slot = page.keySlots.get(keyName(event));
    if (slot === undefined) return;
    event.preventDefault();
    if (!event.repeat) queue(KEY_DOWN, slot, 0);
  });

  window.addEventListener('keyup', event => {
    const slot = page.keySlots.get(keyName(event));
    if (slot === undefined) return;
    event.preventDefault();
    queue(KEY_UP, slot, 0);
  });

  // ---- The stylus: one pointer at a time, followed outside the canvas while it is down ----
  let stylusPointer = null;

  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [
      Math.floor(((event.clientX - box.left) * handheldWidth) / box.width),
      Math.floor(((event.clientY - box.top) * handheldHeight) / box.height),
    ];
  }

  canvas.addEventListener('pointerdown', event => {
    if (stylusPointer !== null || !event.isPrimary) return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    event.preventDefault();
    stylusPointer = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    queue(POINTER_DOWN, ...canvasPoint(event));
  });

  canvas.addEventListener('pointermove', event => {
    if (event.pointerId !== stylusPointer) return;
    queue(POINTER_MOVE, ...canvasPoint(event));
  });

  function lift(event) {
    if (event.pointerId !== stylusPointer) return;
    stylusPointer = null;
    queue(POINTER_UP, 0, 0);
  }
  for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) canvas.addEventListener(name, lift);
  window.addEventListener('pointerup', lift);
  canvas.addEventListener('contextmenu', event => event.preventDefault());

  // ---- Losing the page lets go of everything ----
  function releaseAll() {
    stylusPointer = null;
    queue(RELEASE_ALL, 0, 0);
  }
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) releaseAll();
  });

  // ---- The game's module ----
  window.Module = {
    print: text => console.log(text),
    printErr: text => console.error(text),
    onAbort: reason => page.note('The game stopped: ' + reason),
  };

  function startGame() {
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
