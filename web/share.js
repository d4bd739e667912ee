// share.js — a workspace in a link: its bytes in the page's URL fragment.
//
// The fragment is "#w=" and the workspace file's bytes (what SAVE writes),
// compressed with deflate and written in base64url: no server ever sees
// it, as browsers do not send the fragment. A link is bounded: at most
// MaxLink characters of fragment and MaxWorkspace bytes of workspace; a
// longer one, or one that does not decode, is refused with a message.
'use strict';

window.VorlixShare = (() => {
  const Prefix = '#w=';
  const MaxLink = 8192;        // characters of the fragment's data
  const MaxWorkspace = 32768;  // bytes: a full workspace is well under 8 KiB

  async function pipe(bytes, stream) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > MaxWorkspace) {
        reader.cancel().catch(() => {});
        throw new RangeError('too big');
      }
      parts.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  const toBase64Url = (bytes) => {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  };
  const fromBase64Url = (text) => {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new SyntaxError('not base64url');
    const s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
  };

  return {
    // The fragment of a link to `bytes`, or a RangeError when too long.
    async fragment(bytes) {
      const data = toBase64Url(await pipe(bytes, new CompressionStream('deflate')));
      if (data.length > MaxLink) throw new RangeError(`${data.length}`);
      return Prefix + data;
    },
    // Whether `hash` (location.hash) holds a link's workspace at all.
    holdsWorkspace: (hash) => hash.startsWith(Prefix),
    // The workspace bytes of `hash` (none for an empty workspace); a
    // message (German, for the page) in the error when it is too long or
    // does not decode.
    async workspace(hash) {
      const data = hash.slice(Prefix.length);
      if (data.length > MaxLink) throw new Error(`Der Link ist zu lang (höchstens ${MaxLink} Zeichen Daten): nichts geladen.`);
      let bytes;
      try {
        bytes = await pipe(fromBase64Url(data), new DecompressionStream('deflate'));
      } catch (error) {
        if (error instanceof RangeError) throw new Error(`Der Arbeitsbereich im Link ist zu groß (höchstens ${MaxWorkspace} Bytes): nichts geladen.`);
        throw new Error('Der Link enthält keinen lesbaren Arbeitsbereich: nichts geladen.');
      }
      return bytes;  // empty for a link of an empty workspace
    },
    MaxLink,
  };
})();
