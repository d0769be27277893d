// Makes the one-file page: the site's index.html with its script tag
// replaced by the site's script itself, and the script that asks for the
// program file early replaced by one that holds the program (base64, as a
// data address) and compiles it from the page's head, while the rest of
// the page is read and laid out and its script runs. start.js takes the
// compiled program from there, as on the site.
// Its policy is written for the scripts it then holds (page-policy.mjs).
//   node inline-page.mjs index.html quorvane.js quorvane.wasm quorvane.html
// where index.html is the page before its policy is filled in.
import { readFileSync, writeFileSync } from 'node:fs';

import { withPolicy } from './page-policy.mjs';

const [pagePath, scriptPath, programPath, outPath] = process.argv.slice(2);
const page = readFileSync(pagePath, 'utf8');
const tag = '<script src="quorvane.js"></script>';
if (page.split(tag).length !== 2) {
  console.error(`${pagePath} must load quorvane.js exactly once, as ${tag}`);
  process.exit(1);
}
// The one-file page holds its script: nothing to read ahead, and no file to.
const preload = /(?:<!--[^\n]*-->\n)?<link rel="preload" href="quorvane.js" as="script">\n/;
if (!preload.test(page)) {
  console.error(`${pagePath} must read quorvane.js ahead, in <link rel="preload" href="quorvane.js" as="script">`);
  process.exit(1);
}
const early = /<script id="program-file">[\s\S]*?<\/script>\n/;
if (!early.test(page)) {
  console.error(`${pagePath} must ask for the program file early, in <script id="program-file">`);
  process.exit(1);
}
const program = 'data:application/octet-stream;base64,' + readFileSync(programPath).toString('base64');
const held = `<script id="program-file">
  // The program, inside the page, compiled from here before the page's own
  // script runs (start.js takes it from here).
  // The browser decodes the data address away from the page's thread; where
  // it will not fetch one, the program is decoded here.
  if (typeof WebAssembly === 'object' && typeof atob === 'function') {
    window.QvProgramFile = (function (program) {
      var decode = function () {
        var text = atob(program.slice(program.indexOf(',') + 1));
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        return bytes;
      };
      var bytes = typeof fetch === 'function'
        ? fetch(program).then(function (response) { return response.arrayBuffer(); }).catch(decode)
        : Promise.resolve().then(decode);
      return bytes.then(function (buffer) { return WebAssembly.compile(buffer); });
    })('${program}');
    // Taken up by start.js, which reports a failure once the page can say so.
    window.QvProgramFile.catch(function () {});
  }
</script>
`;
// Inside a script element only "</script" (in any case) and "<!--" end or
// confuse it; both are broken up so they read the same to the script.
const script = readFileSync(scriptPath, 'utf8').replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
writeFileSync(outPath, withPolicy(page.replace(preload, '').replace(early, () => held).replace(tag, () => `<script>\n${script}\n</script>`)));
