// A region that scrolls says so. Where its content is taller than the room
// the page leaves it (a phone on its side, a small frame), it takes the
// focus, so the keyboard can scroll it, and a cue at its foot shows while
// more lies below; where everything fits it is neither.
export function markScrolling(region, cue) {
  const update = () => {
    const hidden = region.scrollHeight - region.clientHeight;
    if (hidden > 1) region.tabIndex = 0;
    else region.removeAttribute('tabindex');
    cue.hidden = !(hidden - region.scrollTop > 1);
  };
  const observer = new ResizeObserver(update);
  observer.observe(region);
  for (const child of region.children) observer.observe(child);
  region.addEventListener('scroll', update, { passive: true });
  return update;
}
