// Makes the one-file page: the site's index.html with its script tag
// replaced by the script itself (built with the program inside it), and
// without the script that asks for the site's program file early.
//   node inline-page.mjs index.html quorvane.js quorvane.html
import { readFileSync, writeFileSync } from 'node:fs';

const [pagePath, scriptPath, outPath] = process.argv.slice(2);
const page = readFileSync(pagePath, 'utf8');
const tag = '<script src="quorvane.js"></script>';
if (page.split(tag).length !== 2) {
  console.error(`${pagePath} must load quorvane.js exactly once, as ${tag}`);
  process.exit(1);
}
const early = /<script id="program-file">[\s\S]*?<\/script>\n/;
if (!early.test(page)) {
  console.error(`${pagePath} must ask for the program file early, in <script id="program-file">`);
  process.exit(1);
}
// Inside a script element only "</script" (in any case) and "<!--" end or
// confuse it; both are broken up so they read the same to the script.
const script = readFileSync(scriptPath, 'utf8').replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
writeFileSync(outPath, page.replace(early, '').replace(tag, () => `<script>\n${script}\n</script>`));
