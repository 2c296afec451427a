import { make } from './dom.js';

// The menu bar as the design lists it; a submenu opens below its item. From the keyboard,
// F10 or Alt enters it, the arrows move, Enter chooses and Escape leaves, as on the desktop.
export const buildMenu = (design, form, t) => {
  const menu = make('nav', { id: design.menu.id }, form);
  menu.setAttribute('role', 'menubar');
  const barItems = [];
  const submenus = new Map();
  const menuItem = (entry, parent) => {
    const item = make(
      'button',
      { id: entry.id, type: 'button', textContent: t(entry.caption), tabIndex: -1 },
      parent,
    );
    item.setAttribute('role', 'menuitem');
    return item;
  };
  const showSubmenu = (item, shown) => {
    const popup = submenus.get(item);
    popup.hidden = !shown;
    popup.style.left = `${item.offsetLeft}px`;
    item.setAttribute('aria-expanded', String(shown));
  };
  const closeSubmenus = () => {
    for (const item of submenus.keys()) showSubmenu(item, false);
  };
  for (const entry of design.menu.items) {
    const item = menuItem(entry, menu);
    barItems.push(item);
    if (entry.kind !== 'submenu') continue;
    item.setAttribute('aria-haspopup', 'menu');
    item.setAttribute('aria-expanded', 'false');
    const popup = make('div', { className: 'menu', hidden: true }, menu);
    popup.setAttribute('role', 'menu');
    for (const child of entry.items) menuItem(child, popup);
    submenus.set(item, popup);
    item.addEventListener('click', (event) => {
      event.stopPropagation();
      showSubmenu(item, popup.hidden);
    });
  }
  document.addEventListener('click', closeSubmenus);
  let focusBeforeMenu = null;
  const enterMenu = () => {
    focusBeforeMenu = document.activeElement;
    barItems[0].focus();
  };
  const leaveMenu = () => {
    closeSubmenus();
    if (focusBeforeMenu && document.contains(focusBeforeMenu)) focusBeforeMenu.focus();
    else document.activeElement?.blur();
    focusBeforeMenu = null;
  };
  let altAlone = false;
  document.addEventListener('keydown', (event) => {
    altAlone = event.key === 'Alt' && !event.repeat;
    if (event.key === 'F10' && !event.shiftKey && !event.ctrlKey) {
      event.preventDefault();
      if (menu.contains(document.activeElement)) leaveMenu();
      else enterMenu();
    }
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt' && altAlone) {
      event.preventDefault();
      if (menu.contains(document.activeElement)) leaveMenu();
      else enterMenu();
    }
    altAlone = false;
  });
  menu.addEventListener('keydown', (event) => {
    const active = document.activeElement;
    const bar = barItems.indexOf(active);
    const popup =
      active.parentElement.getAttribute('role') === 'menu' ? active.parentElement : null;
    const owner = popup ? [...submenus].find(([, p]) => p === popup)[0] : null;
    const moveOnBar = (from, by) => {
      closeSubmenus();
      barItems[(from + by + barItems.length) % barItems.length].focus();
    };
    if (event.key === 'Escape') {
      event.preventDefault();
      if (popup) {
        showSubmenu(owner, false);
        owner.focus();
      } else {
        leaveMenu();
      }
    } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      event.preventDefault();
      moveOnBar(bar >= 0 ? bar : barItems.indexOf(owner), event.key === 'ArrowRight' ? 1 : -1);
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (bar >= 0 && submenus.has(active)) {
        showSubmenu(active, true);
        submenus.get(active).firstElementChild.focus();
      } else if (popup) {
        const items = [...popup.children];
        const at = items.indexOf(active) + (event.key === 'ArrowDown' ? 1 : -1);
        items[(at + items.length) % items.length].focus();
      }
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      if (submenus.has(active)) {
        showSubmenu(active, true);
        submenus.get(active).firstElementChild.focus();
      } else {
        active.click();
        if (active.id !== design.menu.exit) leaveMenu();
      }
    }
  });
  return { menu, exit: document.getElementById(design.menu.exit) };
};
