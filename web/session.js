// session.js — the workspace kept across a reload: the session.
//
// The session is the workspace as SAVE writes it (CP437 bytes, held as a
// text of one character a byte), kept in two places: the tab's own
// sessionStorage (a reload, a pull-to-refresh or a restored tab gets its own
// work back) and the site's localStorage, where the tab that changed its
// workspace last wins (a new tab, or one opened after the last was closed,
// starts with that). It is never one of the workspace files. An empty
// workspace keeps no session. Nothing here throws: a storage that fails
// only means that the session is not kept.
'use strict';

window.VorlixSession = (() => {
  const Key = 'vorlix-session';

  const text = (bytes) => {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return s;
  };
  const bytesOf = (s) => Uint8Array.from(s, (c) => c.charCodeAt(0) & 255);
  const areas = () => {
    const found = [];
    for (const name of ['sessionStorage', 'localStorage']) {
      try {
        if (window[name]) found.push(window[name]);
      } catch { /* blocked: that area keeps nothing */ }
    }
    return found;
  };

  return {
    // The kept workspace: this tab's own, else the site's last; null when
    // none is kept (or the storage cannot be read).
    load() {
      for (const area of areas()) {
        try {
          const kept = area.getItem(Key);
          if (kept) return bytesOf(kept);
        } catch { /* the next area */ }
      }
      return null;
    },
    // Keeps `bytes` (an empty workspace: clears). True when both areas hold it.
    keep(bytes) {
      const all = areas();
      let kept = all.length === 2;
      for (const area of all) {
        try {
          if (bytes.length === 0) area.removeItem(Key);
          else area.setItem(Key, text(bytes));
        } catch {
          kept = false;
          try { area.removeItem(Key); } catch { /* nothing stale is left where it can be helped */ }
        }
      }
      return kept;
    },
    clear() { this.keep(new Uint8Array(0)); },
  };
})();
