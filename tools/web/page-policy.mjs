// The Content-Security-Policy of a page, written into its
// <meta http-equiv="Content-Security-Policy" content="{{policy}}"> from the
// page as it ships: only the page's own scripts and styles run, each by the
// hash of its text, so that a script or style added to the page later
// (injected through a link, say) is refused. Nothing is loaded from
// elsewhere: the favicon is a data: image, the site's program file
// (quorvane.js, quorvane.wasm) comes from the page's own origin, and the
// one-file page's program from a data: address inside its script.
//   node page-policy.mjs in.html out.html
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const PLACEHOLDER = '{{policy}}';

// The hash source of each element's text, as the browser hashes it: the
// exact characters between the tags, in UTF-8.
function hashesOf(html, element) {
  const pattern = new RegExp(`<${element}(\\s[^>]*)?>([\\s\\S]*?)</${element}>`, 'gi');
  const hashes = [];
  for (const [, attributes = '', text] of html.matchAll(pattern)) {
    if (/\ssrc=/i.test(attributes)) continue;
    hashes.push(`'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`);
  }
  return [...new Set(hashes)];
}

// The policy for `html`. A page that loads a script by address may load it
// from its own origin, and fetch its program file there.
export function policyOf(html) {
  const scripts = hashesOf(html, 'script');
  const loadsScript = /<script\s[^>]*src=/i.test(html);
  const asksProgramFile = /fetch\(/.test(html) && loadsScript;
  // The one-file page holds its program as a data: address, which the
  // program's loader fetches.
  const holdsProgram = /data:application\/octet-stream;base64,/.test(html);
  const directives = [
    "default-src 'none'",
    `script-src ${scripts.length + Number(loadsScript) === 0 ? "'none'"
      : [...(loadsScript ? ["'self'"] : []), ...scripts, "'wasm-unsafe-eval'"].join(' ')}`,
    `style-src ${hashesOf(html, 'style').join(' ') || "'none'"}`,
    'img-src data:',
    ...(asksProgramFile ? ["connect-src 'self'"] : holdsProgram ? ['connect-src data:'] : []),
    "base-uri 'none'",
    "form-action 'none'",
  ];
  return directives.join('; ');
}

// `html` with its policy filled in; the page must hold the placeholder once,
// before its first script or style.
export function withPolicy(html) {
  const at = html.indexOf(PLACEHOLDER);
  if (at < 0 || html.indexOf(PLACEHOLDER, at + 1) >= 0) {
    throw new Error(`the page must hold the policy's placeholder ${PLACEHOLDER} exactly once`);
  }
  const first = html.search(/<(script|style)[\s>]/i);
  if (first >= 0 && first < at) throw new Error('the policy must come before the first script or style');
  // Filling in the policy changes no script's or style's text.
  return html.replace(PLACEHOLDER, () => policyOf(html));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [inPath, outPath] = process.argv.slice(2);
  try {
    writeFileSync(outPath, withPolicy(readFileSync(inPath, 'utf8')));
  } catch (error) {
    console.error(`${inPath}: ${error.message}`);
    process.exit(1);
  }
}
