// keyboard.js — the browser's keys, pastes and typed text as the calculator's keys.
//
// Maps key events to the machine's keys as the terminal program does:
// characters as themselves, the named keys by the name the program's key
// table gives them (its bytes come from the program), Ctrl-letters as
// their control codes. Ctrl-C while the calculator computes stops the
// work; at a wait it is the key it always is. Tab, F5, F11 and F12 stay
// the browser's; Ctrl-V pastes, and a paste is typed as keys.
'use strict';

window.VorlixKeyboard = {
  // The browser's keys the calculator has, by the name of each in the
  // program's key table.
  NamedKeys: {
    Enter: 'Enter', Backspace: 'Backspace', Escape: 'Escape',
    F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10',
    Home: 'Home', ArrowUp: 'Up', PageUp: 'PageUp', ArrowLeft: 'Left', ArrowRight: 'Right',
    End: 'End', ArrowDown: 'Down', PageDown: 'PageDown', Insert: 'Insert', Delete: 'Delete',
  },

  // `page`: the page's shared state (page.js).
  attach(page) {
    const { screen, keysInput } = page.elements;
    const namedKeys = this.NamedKeys;
    const state = () => document.body.dataset.state;

    function deliver(key) {
      if (!page.accepting || state() === 'ended') return;
      page.keys.push(key);
      if (page.program) page.wakeProgram();
    }

    // Text as keys: line ends are Enter, other control characters type
    // nothing. All of it waits for the program, which is woken once.
    function typeText(text) {
      if (!page.accepting || state() === 'ended') return;
      const lines = text.replace(/\r\n?/g, '\n');
      if (lines === '') return;
      page.keys.push(lines);
      let count = 0;
      for (let i = lines.indexOf('\n'); i >= 0; i = lines.indexOf('\n', i + 1)) ++count;
      if (!lines.endsWith('\n')) ++count;
      page.keys.startPaste(count);
      if (page.program) page.wakeProgram();
      if (page.lastFrame) page.screen.showStatus();
    }

    // Ctrl-C while the program computes: the request to stop; the rest of a
    // paste is dropped, and a wait for the storage ends as a failure.
    function interruptWork() {
      page.program._vorlix_request_interrupt();
      page.keys.drop();
      page.files.interrupted();
      if (page.lastFrame) page.screen.showStatus();
    }

    // The key of a key as the browser names it, a Ctrl-letter given as its
    // letter with `ctrl`: its control code, or the named key; null for a
    // key the calculator does not have.
    function keyOf(key, ctrl) {
      if (ctrl) return [key.toLowerCase().charCodeAt(0) - 96];
      const name = keyName(key);
      return name === null ? null : { name };
    }

    // The name in the program's key table of a key as the browser names
    // it, or null for a key the calculator does not have.
    function keyName(key) {
      return Object.hasOwn(namedKeys, key) ? namedKeys[key] : null;
    }

    // Ctrl-C while the calculator computes stops the work; at a wait it is
    // the key it always is. Returns true when it stopped the work.
    function interrupted(key, ctrl) {
      if (!ctrl || key.toLowerCase() !== 'c' || state() !== 'busy') return false;
      interruptWork();
      return true;
    }

    function hasSelection() {
      const selection = window.getSelection();
      return selection !== null && selection.toString() !== '';
    }

    // On-screen keyboards, input methods and autocorrection send text, not
    // keys (text_input.js takes it once it is final).
    let textInput = null;

    // A key pressed without a keyboard — a key of the touch row, or Enter,
    // Backspace and Delete of an on-screen keyboard: what the same key of a
    // keyboard does. A word still being composed is typed first.
    function pressKey(key, ctrl = false) {
      if (!page.accepting) return;
      if (state() === 'ended') {
        if (key === 'Enter') page.restart();
        return;
      }
      if (interrupted(key, ctrl)) return;
      textInput.commit();
      const typed = keyOf(key, ctrl);
      if (typed) deliver(typed);
    }

    function onKeyDown(event) {
      if (!page.accepting || event.isComposing) return;
      const target = event.target;
      const key = event.key;
      // The link question takes j/J and n/N, as the calculator's questions do.
      if (page.copy.answering() && /^[jJnN]$/.test(key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        page.copy.answer(/^[jJ]$/.test(key));
        return;
      }
      // Tab from the page's background reaches the calculator's field first.
      if (key === 'Tab' && (target === document.body || target === screen) && state() !== 'ended') {
        event.preventDefault();
        keysInput.focus();
        return;
      }
      // Typing after a click on one of the page's buttons, or beside the
      // page's fields, goes to the calculator again, and the screen shows the
      // focus; Enter, Space and Tab stay the button's.
      if (target instanceof HTMLButtonElement && !['Enter', ' ', 'Tab'].includes(key)) {
        keysInput.focus();
      } else if (target === document.body || target === screen) {
        if (state() !== 'ended') keysInput.focus();
      } else if (target !== keysInput) {
        return;
      }
      if (state() === 'ended') {
        // The program has ended: Enter starts it again, other keys do nothing.
        if (key === 'Enter') {
          event.preventDefault();
          page.restart();
        }
        return;
      }
      const ctrl = event.ctrlKey && !event.altKey && !event.metaKey;
      let typed = null;
      if (ctrl && /^[a-zA-Z]$/.test(key)) {
        const letter = key.toLowerCase();
        if (letter === 'v') return;  // the browser pastes; the paste becomes keys
        if (interrupted(letter, true)) {
          if (!hasSelection()) event.preventDefault();
          return;
        }
        if (letter === 'c' && hasSelection()) return;  // copy what is selected
        typed = keyOf(letter, true);
      } else if (event.ctrlKey || event.altKey || event.metaKey) {
        // AltGr (Ctrl and Alt together) types characters; other shortcuts
        // stay the browser's.
        if (!(event.ctrlKey && event.altKey) || [...key].length !== 1) return;
      }
      if (typed === null) {
        typed = keyOf(key, false);
        if (typed === null) {
          if ([...key].length !== 1) return;  // Tab, F5, F11, F12, dead keys and the like stay the browser's
          event.preventDefault();
          deliver(key);
          return;
        }
      }
      event.preventDefault();
      deliver(typed);
    }

    function onPaste(event) {
      if (!page.accepting) return;
      const target = event.target;
      if (target !== keysInput && target !== document.body && target !== screen) return;
      event.preventDefault();
      typeText(event.clipboardData.getData('text/plain'));
    }

    textInput = window.VorlixTextInput.attach(keysInput, { typeText, press: pressKey });
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('paste', onPaste);

    return {
      deliver,
      typeText,
      pressKey,
      onKeyDown,
      hasSelection,
      keyName,
      // The key bytes of a Ctrl-letter.
      ctrl: (letter) => keyOf(letter, true),
    };
  },
};
