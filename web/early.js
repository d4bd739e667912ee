// early.js — the page's first script, run before the others have loaded.
//
// It keeps the keys and pastes typed while the page's scripts still load
// (on a slow connection that is seconds), so that the page can type them in
// order once it runs (VorlixEarly.take()). And it watches the start: when
// one of the page's scripts fails to load, or the page's script has not
// come up once everything has loaded, the page says so in words and shows
// the state "failed".
'use strict';

window.VorlixEarly = (() => {
  let typed = [];      // { key, ctrlKey, altKey, metaKey } or { text }
  let taking = true;

  const onKey = (event) => {
    if (!taking || event.isComposing) return;
    const printable = [...event.key].length === 1 && !event.ctrlKey && !event.metaKey;
    const wanted = printable || ['Enter', 'Backspace', 'Escape', 'Delete'].includes(event.key)
      || (event.ctrlKey && /^[a-zA-Z]$/.test(event.key) && !/^[vV]$/.test(event.key));
    if (!wanted) return;
    event.preventDefault();
    typed.push({ key: event.key, ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey });
  };
  const onPaste = (event) => {
    if (!taking || !event.clipboardData) return;
    event.preventDefault();
    typed.push({ text: event.clipboardData.getData('text/plain') });
  };
  document.addEventListener('keydown', onKey);
  document.addEventListener('paste', onPaste);
  // From now on the keys are the browser's again (or keyboard.js's).
  const stopTaking = () => {
    taking = false;
    document.removeEventListener('keydown', onKey);
    document.removeEventListener('paste', onPaste);
  };

  // A start that fails gives the browser its keys back: nothing would
  // ever type the kept ones.
  const fail = (text) => {
    stopTaking();
    const show = () => {
      if (document.body.dataset.state === 'failed') return;
      document.body.dataset.state = 'failed';
      document.getElementById('status').textContent = text;
      const screen = document.getElementById('screen');
      if (screen) screen.textContent = 'Der Rechner lädt nicht.';
    };
    if (document.body) show(); else document.addEventListener('DOMContentLoaded', show);
  };
  // A script of the site that does not load.
  window.addEventListener('error', (event) => {
    const element = event.target;
    if (!(element instanceof HTMLScriptElement)) return;
    const name = (element.getAttribute('src') || '').split('/').pop();
    fail(`Die Seite lädt nicht vollständig: ${name} fehlt. Später noch einmal laden.`);
  }, true);
  window.addEventListener('load', () => {
    if (!window.vorlixPage) fail('Die Seite lädt nicht vollständig. Später noch einmal laden.');
  });

  return {
    // The keys and pastes typed so far, in order; later ones go to keyboard.js.
    take() {
      stopTaking();
      const all = typed;
      typed = [];
      return all;
    },
  };
})();
