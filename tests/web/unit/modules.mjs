// The page's modules as the build puts them together, beside the module it
// writes from the program's headers (generated/shared.js): the folder
// QUORVANE_PAGE_MODULES names, by default build/web/page-modules after
// `cmake --build --preset web`.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const modulesDir = path.resolve(process.env.QUORVANE_PAGE_MODULES || path.join(sourceDir, 'build/web/page-modules'));

export const pageModule = (name) => import(pathToFileURL(path.join(modulesDir, name)).href);
