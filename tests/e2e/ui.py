"""Finding and pressing the program's widgets from outside the process.

Widgets are found through the accessibility bridge (AT-SPI): Qt exposes
every widget with its role, its name (a label's text, a window's caption, a
menu item's text) and its place on the screen, and the web engine exposes
the pages' elements the same way. Pressing is done as a user does it: the
mouse pointer is moved to the widget's middle and clicked with xdotool, and
keys are typed the same way.
"""

import re
import subprocess
import time

import pyatspi


class StepFailed(Exception):
    """One step of a road did not give what the user would have seen."""


def _extents(acc):
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)
    except Exception:  # noqa: BLE001 - a node that is gone or has no place
        return None


def _showing(acc):
    try:
        st = acc.getState()
        return st.contains(pyatspi.STATE_SHOWING) and st.contains(pyatspi.STATE_VISIBLE)
    except Exception:  # noqa: BLE001
        return False


def enabled(node):
    try:
        st = node.acc.getState()
        return st.contains(pyatspi.STATE_ENABLED) and st.contains(pyatspi.STATE_SENSITIVE)
    except Exception:  # noqa: BLE001
        return False


def _name(acc):
    try:
        return acc.name or ""
    except Exception:  # noqa: BLE001
        return ""


def _role(acc):
    try:
        return acc.getRoleName()
    except Exception:  # noqa: BLE001
        return ""


def _children(acc):
    try:
        n = acc.childCount
    except Exception:  # noqa: BLE001
        return []
    out = []
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:  # noqa: BLE001
            c = None
        if c is not None:
            out.append(c)
    return out


class Node:
    """A widget or page element as the accessibility bridge shows it."""

    def __init__(self, acc):
        self.acc = acc
        self.role = _role(acc)
        self.name = _name(acc)
        self.rect = _extents(acc)

    @property
    def center(self):
        x, y, w, h = self.rect
        return (x + w // 2, y + h // 2)

    def __repr__(self):
        return f"[{self.role}] {self.name!r} at {self.rect}"


def _matches(acc, role, name, showing):
    if role and _role(acc) != role:
        return False
    if name is not None:
        n = _name(acc)
        if isinstance(name, re.Pattern):
            if not name.search(n):
                return False
        elif n != name:
            return False
    if showing and not _showing(acc):
        return False
    return True


def find_all(root, role=None, name=None, showing=True, max_depth=60):
    """Every node under root with that role and name (a text, or a compiled pattern)."""
    found = []
    stack = [(root, 0)]
    while stack:
        acc, depth = stack.pop()
        if _matches(acc, role, name, showing):
            found.append(acc)
        if depth < max_depth:
            # An element that is not showing can still hold showing ones
            # (the web engine marks some wrappers so), so the walk goes on.
            kids = _children(acc)
            stack.extend((c, depth + 1) for c in reversed(kids))
    return [Node(a) for a in found]


def app(program_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for acc in _children(desktop):
        if _name(acc) == program_name:
            return acc
    return None


def windows(application):
    """The program's top-level windows that are on the screen."""
    return [Node(a) for a in _children(application) if _showing(a)]


def wait_for(what, probe, timeout, interval=0.25):
    """Calls probe until it answers something true; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except StepFailed:
            raise
        except Exception as e:  # noqa: BLE001 - widgets come and go while we look
            last_error = e
        if time.monotonic() > deadline:
            extra = f" (last error: {last_error})" if last_error else ""
            raise StepFailed(f"{what}: not seen within {timeout:g} s{extra}")
        time.sleep(interval)


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=20,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click_at(x, y, button=1):
    # The move first, then a short rest: the widget sees the pointer enter
    # before the press, as with a real mouse.
    xdotool("mousemove", "--sync", x, y)
    time.sleep(0.15)
    xdotool("click", button)


def click(node, button=1):
    if not node.rect or node.rect[2] <= 0 or node.rect[3] <= 0:
        raise StepFailed(f"{node} has no place on the screen to click")
    x, y = node.center
    click_at(x, y, button)


def activate(title_pattern, tries=5):
    """Brings the window with that title to the front through the window manager."""
    for _ in range(tries):
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern, "windowactivate"],
                       timeout=20, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True,
                                timeout=20).stdout.strip()
        if re.search(title_pattern, active):
            return
    raise StepFailed(f"the window {title_pattern!r} cannot be brought to the front (active: {active!r})")


def key(*keys):
    xdotool("key", "--clearmodifiers", *keys)


def fill(node, text):
    """Replaces what a text box holds with text, typed as a user would."""
    click(node)
    key("ctrl+a")
    key("BackSpace")
    type_text(text)


def type_text(text):
    xdotool("type", "--delay", "20", text)


class FocusWatcher:
    """Records which element the program last gave the keyboard focus to.

    A pop-up menu is not among the program's windows in the accessibility
    tree, but its items report the focus as the keys move through them, so
    the watcher tells which item a key press has reached.
    """

    def __init__(self):
        from gi.repository import GLib  # noqa: PLC0415 - with pyatspi only

        self._context = GLib.MainContext.default()
        self.focused = None
        # Every element that came on the screen, as (role, name): a notice
        # that closes itself after a second is caught here even when no look
        # at the windows fell into its second.
        self.shown = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._on_showing, "object:state-changed:showing")

    def _on_showing(self, event):
        if event.detail1:
            try:
                self.shown.append((event.source.getRoleName(), event.source.name or ""))
            except Exception:  # noqa: BLE001 - gone already
                pass

    def _on_focus(self, event):
        if event.detail1:
            try:
                self.focused = (event.source.getRoleName(), event.source.name or "", event.source)
            except Exception:  # noqa: BLE001
                pass

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        while True:
            while self._context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.03)

    def choose_menu_item(self, text, max_items=20):
        """Moves through the open pop-up menu (or a list's pop-up) with the arrow key to the item
        with that text and presses Return on it."""
        self.pump(0.2)
        self.focused = None
        seen = []
        waits = 0
        for _ in range(max_items + 10):
            key("Down")
            deadline = time.monotonic() + 1.5
            self.focused = None
            while self.focused is None and time.monotonic() < deadline:
                self.pump(0.05)
            if self.focused is None:
                # The menu may not be up yet: the key went elsewhere.
                waits += 1
                if waits > 6:
                    raise StepFailed(f"menu item {text!r}: no menu item took the focus (items seen: {seen})")
                continue
            role, name, _ = self.focused
            if role in ("menu item", "list item") and name.strip() == text.strip():
                key("Return")
                return
            if seen and name == seen[0]:
                break
            seen.append(name)
        key("Escape")
        raise StepFailed(f"menu item {text!r} not in the menu (items: {seen})")
