"""The roads a user takes through the program, one test each.

Every step names what the user does or expects to see; a failure reports
the road and that step. Buttons drawn by the program's button control carry
no text for the accessibility bridge, so a road finds them by their place
among their window's buttons (the designed layout), and checks the effect.
"""

import os
import re
import subprocess
import time
import urllib.parse
import urllib.request

import session
import ui

# The album the roads use: the small sample's album with two photos; the
# games want at least twelve, so the game is made from a larger one.
ALBUM = "2 Photos"
ALBUM_PHOTOS = 2
GAME_ALBUM = "17 Photos"
# The friends and pages of the small sample, as the grid and the owner list name them.
FRIENDS = ["Zoë O'Brien", 'Анна "Аня" Петрова', "王小明"]
PAGES = ["Tom & Jerry's Café <Paris> ☕", "北京烤鸭 · Peking Duck 🦆"]


class Driver:
    def __init__(self, s, shots):
        self.s = s
        self.shots = shots
        self.road = None
        self.step_name = "start"
        self._app = None
        self.watcher = None
        if shots:
            os.makedirs(shots, exist_ok=True)

    # ---- bookkeeping -------------------------------------------------------
    def begin(self, road):
        self.road = road
        self.step_name = "start"
        self.began = time.monotonic()
        self.shown_mark = len(self.watcher.shown) if self.watcher else 0

    def step(self, text):
        self.step_name = text
        if os.environ.get("E2E_VERBOSE"):
            print(f"    {time.monotonic() - self.began:5.1f} s  {text}", flush=True)

    def shot(self, name):
        if self.shots:
            self.s.screenshot(os.path.join(self.shots, name + ".png"))

    def failed(self):
        self.shot(f"FAILED-{self.road}")
        log = os.path.join(self.s.logs, "ravo-lumora.log")
        if os.path.exists(log):
            lines = open(log, encoding="utf-8", errors="replace").read().splitlines()
            tail = [l for l in lines if "Chromium" not in l and not l.startswith("  *")][-8:]
            if tail:
                print("    program's last words:\n      " + "\n      ".join(tail), flush=True)
        # The next road starts from a program of its own.
        self.s.kill_program()
        self._app = None

    # ---- the program -----------------------------------------------------------
    def app(self, timeout=30):
        if self._app is not None:
            try:
                if self._app.name == session.PROGRAM_NAME:
                    return self._app
            except Exception:  # noqa: BLE001 - the program went away
                pass
        self._app = ui.wait_for("the program on the accessibility bus",
                                lambda: ui.app(session.PROGRAM_NAME), timeout)
        if self.watcher is None:
            self.watcher = ui.FocusWatcher()
        return self._app

    def start_program(self, timeout=60):
        self.s.start_program()
        self._app = None
        return self.main_window(timeout)

    def ensure_program(self):
        """The program running with its album list shown (started again if a
        road before ended it or failed)."""
        if not self.s.program_running():
            self.step("start the program again (stored account)")
            self.start_program()
        self.album_list()

    def windows(self):
        return ui.windows(self.app())

    def window(self, name, role=None, timeout=20, what=None):
        """Waits for a window of the program with that caption (a text or a pattern)."""
        def probe():
            for w in self.windows():
                if (role is None or w.role == role) and (
                        w.name == name if isinstance(name, str) else name.search(w.name)):
                    return w
            return None
        return ui.wait_for(what or f"window {name!r}", probe, timeout)

    def gone(self, node, timeout=20, what=None):
        def probe():
            return all(w.rect != node.rect or w.name != node.name for w in self.windows())
        ui.wait_for(what or f"window {node.name!r} to close", probe, timeout)

    def main_window(self, timeout=20):
        return self.window(session.MAIN_CAPTION, role="filler", timeout=timeout, what="the main window")

    def find(self, root, role=None, name=None, timeout=20, what=None):
        node = root.acc if isinstance(root, ui.Node) else root
        return ui.wait_for(what or f"{role or 'element'} {name!r}",
                           lambda: ui.find_all(node, role=role, name=name)[:1], timeout)[0]

    def album_list(self, timeout=30):
        """The album list, ready for the user: the count shown, the album in
        the page and the owner list enabled (it is disabled while the control
        is busy)."""
        main = self.main_window()
        # A notice that closes itself may still be up; anything else in the
        # way is a fault of the road before.
        deadline = time.monotonic() + 5
        while True:
            in_the_way = [w for w in self.windows() if w.role in ("dialog", "alert")]
            if not in_the_way:
                break
            if time.monotonic() > deadline:
                box = self.message_box()
                raise ui.StepFailed(f"a window is open over the album list: {in_the_way[0]}"
                                    + (f" saying {box!r}" if box else ""))
            time.sleep(0.2)
        self.find(main, "label", re.compile(r"^Showing Albums: \d+"), timeout, "the album count")
        ui.wait_for("the album list ready (the owner list enabled)", lambda: any(
            ui.enabled(c) for c in ui.find_all(main.acc, role="combo box", name=" --All Friends--")), timeout)
        return self.find(main, "image", ALBUM, timeout, f"the album {ALBUM!r} in the album page")

    def buttons(self, window, area=None):
        """The window's buttons (the button control's widgets, which the bridge
        shows as unnamed fillers) left to right, top to bottom. area: (x, y,
        w, h) relative to the window, to keep only the buttons in it."""
        seen = {}
        wx, wy = window.rect[0], window.rect[1]
        for n in ui.find_all(window.acc, role="filler", name=""):
            if not n.rect or n.rect[2] <= 0 or n.rect[3] <= 0 or n.rect == window.rect:
                continue
            x, y, w, h = n.rect
            if w > 300 or h > 80:
                continue  # a frame that holds controls, not a button
            if area:
                ax, ay, aw, ah = area
                if not (ax <= x - wx < ax + aw and ay <= y - wy < ay + ah):
                    continue
            seen[n.rect] = n
        return sorted(seen.values(), key=lambda n: (n.rect[1] // 8, n.rect[0]))

    def tabs(self):
        """The main window's three tabs: Deru, Frnd/Pg, Local."""
        tabs = self.buttons(self.main_window(), area=(0, 95, 230, 70))
        if len(tabs) != 3:
            raise ui.StepFailed(f"expected the three tabs Deru, Frnd/Pg and Local, found {tabs}")
        return tabs

    def dialog_with(self, text, timeout=20, what=None):
        """Waits for a dialog of the program that shows a label with that text."""
        def probe():
            for w in self.windows():
                if w.role == "dialog" and ui.find_all(w.acc, role="label", name=text):
                    return w
            return None
        return ui.wait_for(what or f"a window saying {text!r}", probe, timeout)

    def choose(self, item):
        """Picks the item in the pop-up menu a click has just opened; the
        arrow key is pressed until a menu item has the focus, so the menu may
        still be on its way."""
        self.app()
        self.watcher.choose_menu_item(item)

    def album_actions(self, item, album=ALBUM):
        self.step(f"open the actions menu of the album {album!r}")
        self.album_list()
        ui.click(self.find(self.main_window(), "image", album, 10, f"the album {album!r}"))
        self.step(f"choose {item!r} in the actions menu")
        self.choose(item)

    def message_box(self):
        """The text of the program's message box that is open, if one is."""
        for w in self.windows():
            if w.role == "alert":
                return " ".join(n.name for n in ui.find_all(w.acc, role="label") if n.name)
        return None

    def wait_done(self, timeout=60):
        """The "Done!" notice, which closes itself after a second."""
        self.app()

        def probe():
            self.watcher.pump()
            shown = self.watcher.shown[self.shown_mark:]
            if ("label", "Done!") in shown:
                self.shown_mark += shown.index(("label", "Done!")) + 1
                if os.environ.get("E2E_VERBOSE"):
                    print('          "Done!" came on the screen', flush=True)
                return True
            for w in self.windows():
                if w.role == "dialog" and ui.find_all(w.acc, role="label", name="Done!"):
                    return w
            box = self.message_box()
            if box:
                raise ui.StepFailed(f'the message {box!r} instead of "Done!"')
            return None
        return ui.wait_for('the "Done!" notice', lambda: probe(), timeout, interval=0.1)

    def opened_since(self, count, pattern, timeout=30, what=None):
        def probe():
            for link in self.s.opened()[count:]:
                if re.search(pattern, link):
                    return link
            return None
        return ui.wait_for(what or f"a link matching {pattern!r} handed to the browser", probe, timeout)

    def complaint(self):
        """What the program says when a road went wrong: an open message box,
        or a notice that tells of errors (such notices close themselves)."""
        box = self.message_box()
        if box:
            return box
        self.watcher.pump()
        for role, name in self.watcher.shown[self.shown_mark:]:
            if role == "label" and re.search(r"error", name, re.I):
                return name
        for w in self.windows():
            if w.role == "dialog":
                for n in ui.find_all(w.acc, role="label", name=re.compile(r"error", re.I)):
                    return n.name
        return None

    def player_window(self, kind, timeout=45):
        """The show player's window once it shows the show's first photo."""
        def probe():
            said = self.complaint()
            if said:
                raise ui.StepFailed(f"the program said {said!r} and no player shows the {kind}")
            desktop = ui.pyatspi.Registry.getDesktop(0)
            for a in ui._children(desktop):
                if ui._name(a) != "ravo-lumora-player":
                    continue
                for w in ui._children(a):
                    if ui._name(w) == f"Ravo Lumora Player - {kind}":
                        desc = w.description or ""
                        if desc.startswith("photo 1 of"):
                            return ui.Node(w), desc
            return None
        return ui.wait_for(f"the player's window showing the first photo of the {kind}", probe, timeout)

    def close_players(self):
        self.s.kill_players()


def is_jpeg(path):
    with open(path, "rb") as f:
        head = f.read(3)
    return head == b"\xff\xd8\xff" and os.path.getsize(path) > 1000


# ---- the roads -------------------------------------------------------------------

def sign_in_and_browse(d):
    d.step("first start: sign in through the Facebook sign-in window")
    d.start_program(timeout=90)
    main = d.main_window()
    d.find(main, "label", "Renée O'Connor", 60, "the signed-in user's name in the status bar")
    d.step("the album list of all friends")
    d.album_list(60)
    main = d.main_window()
    count = d.find(main, "label", re.compile(r"^Showing Albums: \d+"))
    albums = int(count.name.split(":")[1])

    def cells():
        # One picture per album cell, named by its photo count.
        return ui.find_all(d.main_window().acc, role="image", name=re.compile(r"^\d+ Photos?$"))
    try:
        shown = ui.wait_for("the album cells", lambda: (lambda c: c if len(c) == albums else None)(cells()), 20)
    except ui.StepFailed:
        raise ui.StepFailed(f"{count.name!r} but {len(cells())} album cells in the page") from None
    owners = ui.find_all(main.acc, role="list item", showing=False)
    for owner in FRIENDS + PAGES:
        if owner not in [o.name for o in owners]:
            raise ui.StepFailed(f"{owner!r} not in the owner list")

    d.step('"More" once every album is shown')
    more = d.find(main, "label", "More")
    before = len(shown)
    # With nothing more to fetch "More" reads grey and takes no click, so
    # the page after the click is the page to compare.
    ui.wait_for('"More" greyed out with every album shown', lambda: not ui.enabled(more), 10)
    ui.click(more)
    d.album_list()
    after = cells()
    if len(after) != before:
        raise ui.StepFailed(f'"More" with every album shown changed the page from {before} to {len(after)} cells')

    d.step("the theme dialog from \"Set Theme\"")
    row = d.s.query("SELECT * FROM tblOption")
    ui.click(d.find(main, "label", "Set Theme"))
    theme = d.dialog_with("Select Theme", what="the theme dialog")
    d.step("choose the \"Vivid\" theme")
    ui.click(d.find(theme, "combo box", "Classic"))
    d.choose("Vivid")
    d.find(theme, "combo box", "Vivid", 5, "the theme list showing \"Vivid\"")
    d.step("press \"Refresh\" and confirm")
    ui.click(d.find(theme, "push button", "Refresh"))
    confirm_refresh(d)
    d.gone(theme)
    d.step("the page drawn again in the new theme")
    ui.wait_for("the chosen theme stored", lambda: d.s.query("SELECT * FROM tblOption") != row, 10)
    d.album_list()
    d.shot("album-list-vivid-theme")

    d.step("the friends and pages grid from \"Frnd/Pg\"")
    tabs = d.tabs()
    ui.click(tabs[1])
    owners = len(FRIENDS) + len(PAGES) + 1  # and the account itself
    d.find(d.main_window(), "label", f"Showing Frnds/Pgs: {owners}", 30, "the friends and pages count")
    for owner in FRIENDS + PAGES:
        # A cell of the grid's page named the owner (the album page names
        # owners only after "by").
        named = re.compile(r"^\s*" + re.escape(owner) + r"\s*$")
        ui.wait_for(f"{owner!r} in the friends and pages grid", lambda: [
            n for doc in ui.find_all(d.main_window().acc, role="document web", showing=False)
            for n in ui.find_all(doc.acc, name=named, showing=False)], 30)
    d.shot("friends-and-pages-grid")
    d.step("back to the albums from \"Deru\"")
    ui.click(tabs[0])
    # Going back reloads the album page, after the user agrees.
    confirm_refresh(d)
    d.album_list()


def confirm_refresh(d):
    confirm = d.dialog_with("Refreshing will re-load the page. Continue?", what="the refresh question")
    ok = d.buttons(confirm, area=(0, confirm.rect[3] - 40, confirm.rect[2], 40))
    if len(ok) != 1:
        raise ui.StepFailed(f"expected one button (OK) at the foot of the refresh question, found {ok}")
    ui.click(ok[0])
    d.gone(confirm)


def download_album(d):
    d.ensure_program()
    before = set(os.listdir(d.s.desktop))
    d.album_actions("Download Album")
    d.step("choose the Desktop in the folder dialog")
    dialog = d.window("Select Location to Download Photos to.", what="the download folder dialog")
    where = d.find(dialog, "combo box", None)
    if where.name != d.s.desktop:
        raise ui.StepFailed(f"the folder dialog opens at {where.name!r}, not the Desktop")
    ui.click(d.find(dialog, "push button", "Choose"))
    d.step('the "Done!" notice')
    d.wait_done()
    d.step("the photos on the Desktop")
    photos = ui.wait_for(f"{ALBUM_PHOTOS} photos on the Desktop", lambda: [
        f for f in set(os.listdir(d.s.desktop)) - before if f.endswith(".jpg")
        and is_jpeg(os.path.join(d.s.desktop, f))] if len(set(os.listdir(d.s.desktop)) - before) >= ALBUM_PHOTOS
        else None, 10)
    if len(photos) != ALBUM_PHOTOS:
        raise ui.StepFailed(f"{len(photos)} photos on the Desktop, not {ALBUM_PHOTOS}: {sorted(photos)}")


def show_and_game(d):
    d.ensure_program()
    for item, album, shot in (("Dancing Slide Show", ALBUM, "player-slideshow"),
                              ("Memory Game", GAME_ALBUM, "player-memory-game")):
        kind = item
        d.close_players()
        d.album_actions(item, album)
        d.step(f"the player starts and shows the {kind}'s first photo")
        window, state = d.player_window(kind)
        players = d.s.players()
        if not players:
            raise ui.StepFailed("the player's window is up but no player process was found")
        show = players[0][1][-1]
        if not os.path.isfile(show):
            raise ui.StepFailed(f"the player was given {show!r}, which is not a file")
        d.shot(shot)
        d.step(f"close the {kind}")
        d.close_players()
        d.album_list()


def create_collage(d):
    d.ensure_program()
    before = set(os.listdir(d.s.desktop))
    d.album_actions("Create Collage")
    d.step("the collage dialog")
    dialog = d.window(" ", role="dialog", what="the collage dialog")
    d.find(dialog, "label", "Collage")
    d.step('tick "Save on your Desktop"')
    save = d.find(dialog, "check box", "Save on your Desktop (saves as bitmap file)")
    ui.click(save)
    d.step('press "OK"')
    # The dialog's last row: Reset, OK, Cancel.
    row = d.buttons(dialog, area=(dialog.rect[2] // 2, dialog.rect[3] - 45, dialog.rect[2], 45))
    if len(row) != 3:
        raise ui.StepFailed(f"expected Reset, OK and Cancel in the collage dialog's last row, found {row}")
    ui.click(row[1])
    d.step("the collage JPEG on the Desktop")
    made = ui.wait_for("a new JPEG on the Desktop", lambda: [
        f for f in set(os.listdir(d.s.desktop)) - before
        if f.lower().endswith(".jpg") and is_jpeg(os.path.join(d.s.desktop, f))], 60)
    d.collage = os.path.join(d.s.desktop, made[0])
    if d.shots:
        subprocess.run(["convert", d.collage, os.path.join(d.shots, "collage-on-desktop.png")], timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    d.step("the collage opened for the user")
    d.opened_since(0, re.escape(urllib.parse.quote(os.path.basename(d.collage))), 20,
                   "the collage handed to the desktop's opener")
    d.album_list()


def order_prints(d):
    d.ensure_program()
    opened = len(d.s.opened())
    d.album_actions("Order Prints On Orvanto")
    d.step("the album viewer")
    viewer = d.window(re.compile(r"^Photos - \(\d+\)$"), what="the album viewer")
    d.step("select every photo")
    tick = ui.wait_for("the viewer's select-all box", lambda: [
        n for n in ui.find_all(viewer.acc, role="check box") if n.rect[1] - viewer.rect[1] < 110], 20)[0]
    ui.wait_for("the photos in the viewer", lambda: len(
        [n for n in ui.find_all(viewer.acc, role="check box")]) > ALBUM_PHOTOS, 30)
    ui.click(tick)
    d.step("press the print button and choose Orvanto")
    toolbar = d.buttons(viewer, area=(0, 60, 200, 50))
    if not toolbar:
        raise ui.StepFailed("no buttons in the viewer's toolbar")
    ui.click(toolbar[0])
    d.choose("Order Prints On Orvanto")
    d.step("sign in to Orvanto in the print-order window")
    auth = d.window("Orvanto Authentication", what="the Orvanto sign-in window")
    ui.fill(d.find(auth, "text"), "ann@example.com")
    ui.fill(d.find(auth, "password text"), "prints & more")
    ok = d.buttons(auth, area=(0, auth.rect[3] - 45, auth.rect[2], 45))
    if len(ok) != 1:
        raise ui.StepFailed(f"expected one button (OK) at the foot of the sign-in window, found {ok}")
    ui.click(ok[0])
    d.step('the photos uploaded and "Done!"')
    d.wait_done(90)
    d.step("the fake cart page handed to the browser")
    cart = d.opened_since(opened, r"/cart/autologin", 30, "the cart page handed to the browser")
    if not cart.startswith(d.s.base):
        raise ui.StepFailed(f"the cart page {cart!r} is not the fake service's")
    d.shot("cart-hand-off")
    if d.shots:
        with open(os.path.join(d.shots, "cart-hand-off.txt"), "w") as f:
            f.write(cart + "\n")
    d.step("the album viewer has the keyboard again, by itself")
    viewer = d.window(re.compile(r"^Photos - \(\d+\)$"), what="the album viewer after the order")

    def active_title():
        return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True,
                              timeout=20).stdout.strip()
    # Neither the main window behind it (disabled while the viewer is open)
    # nor nothing: the viewer has no task-bar entry to bring it back.
    ui.wait_for("the album viewer as the active window",
                lambda: re.search(r"^Photos - \(", active_title()), 10)
    d.step("close the album viewer")
    close = d.buttons(viewer, area=(viewer.rect[2] - 40, 0, 40, 30))
    ui.click(close[-1])
    d.gone(viewer)
    d.album_list()


def share_show_through_dropbox(d):
    d.ensure_program()
    d.step('turn on "Share Ravo Output(s)" in the settings')
    settings = open_settings(d)
    menu = d.buttons(settings, area=(0, 30, 125, 200))
    if len(menu) != 5:
        raise ui.StepFailed(f"expected the settings menu's five entries, found {menu}")
    ui.click(menu[3])  # Update, Customizing..., Music, Share, About
    ui.click(d.find(settings, "check box", "Share Ravo Output(s)"))
    foot = d.buttons(settings, area=(settings.rect[2] // 2, settings.rect[3] - 40, settings.rect[2], 40))
    ui.click(foot[0])  # OK, Close
    d.gone(settings)
    opened = len(d.s.opened())
    d.close_players()
    d.album_actions("Dancing Slide Show")
    d.step('"Upload to Dropbox": Yes, upload and share')
    prompt = d.window("", role="dialog", what="the Dropbox upload prompt", timeout=30)
    d.find(prompt, "label", "Upload to Dropbox")
    answers = d.buttons(prompt, area=(0, prompt.rect[3] - 40, prompt.rect[2], 40))
    if len(answers) != 3:
        raise ui.StepFailed(f"expected Yes, No and Cancel, found {answers}")
    ui.click(answers[0])
    d.step("authorise in the browser")
    authorize = d.window("", role="dialog", what="the Dropbox authorisation window", timeout=30)
    d.find(authorize, "label", "Authorize")
    go = d.buttons(authorize, area=(0, authorize.rect[3] - 40, authorize.rect[2], 40))
    ui.click(go[0])  # Authorize, Cancel
    page = d.opened_since(opened, r"/1/oauth/authorize\?", 30, "the Dropbox authorisation page handed to the browser")
    # The user's browser shows the page, and the user allows the program.
    with urllib.request.urlopen(page, timeout=20) as answer:
        if answer.status != 200:
            raise ui.StepFailed(f"the authorisation page answered {answer.status}")
    d.step('"Complete Authorization"')
    complete = d.window("", role="dialog", what="the window to complete the authorisation", timeout=30)
    ui.wait_for("the complete-authorisation window", lambda: any(
        "Complete" in n.name or "authoriz" in n.name.lower() for n in ui.find_all(complete.acc, role="label")), 10)
    go = d.buttons(complete, area=(0, complete.rect[3] - 40, complete.rect[2], 40))
    ui.click(go[0])
    d.step("the upload and the share dialog")
    share = d.window("Share", what="the share dialog", timeout=90)
    d.shot("share-dialog-after-dropbox-upload")
    if not d.s.query("SELECT COUNT(*) FROM tblDropBox")[0][0]:
        raise ui.StepFailed("the share dialog is up but no Dropbox token was stored")
    d.step("Twitter")
    row = [b for b in d.buttons(share) if b.rect[2] > 60]
    # Facebook alone on its row, then Twitter, LinkedIn, Skype, View Link, Copy Link.
    rows = {}
    for b in row:
        rows.setdefault(b.rect[1], []).append(b)
    five = [r for r in rows.values() if len(r) >= 5]
    if not five:
        raise ui.StepFailed(f"no row of five share buttons in the share dialog: {row}")
    ui.click(sorted(five[0], key=lambda b: b.rect[0])[0])
    tweet = d.opened_since(opened, r"^" + re.escape(d.s.base) + r"/intent/tweet\?", 30,
                           "the Twitter address handed to the browser")
    # The link to the uploaded show, shortened by the (fake) shortener.
    text = urllib.parse.unquote_plus(urllib.parse.urlsplit(tweet).query)
    if not re.search(r"https://(short\.example|dl\.dropbox\.example)/\S+", text):
        raise ui.StepFailed(f"the Twitter address {tweet!r} carries no link to the uploaded show")
    d.step("close the share dialog")
    close = d.buttons(share, area=(share.rect[2] // 2, share.rect[3] - 45, share.rect[2], 45))
    ui.click(close[-1])
    d.gone(share)
    d.close_players()
    d.album_list()


def open_settings(d):
    title_button(d, "settings")
    return d.window("Settings and More", role="dialog", what="the settings window")


def update_now(d):
    d.ensure_program()
    # The sign-in stored the friends already: a refresh that does nothing
    # would leave them as they are. So one is taken out and one renamed, and
    # only lists fetched anew bring both back as the fake service has them.
    d.step("make the stored friends stale: one taken out, one renamed")
    friends = d.s.query("SELECT strFaceBookID, strFullName FROM tblFacebook WHERE AccountType = 'user' "
                        "AND IsFriend <> 0 AND strAccessToken = '' ORDER BY strFaceBookID")
    if len(friends) != len(FRIENDS):
        raise ui.StepFailed(f"expected the {len(FRIENDS)} friends of the sample stored, found {friends}")
    (gone_id, gone_name), (renamed_id, renamed_name) = friends[0], friends[1]
    if d.s.execute("DELETE FROM tblFacebook WHERE strFaceBookID = ? AND strAccessToken = ''", (gone_id,)) != 1 \
            or d.s.execute("UPDATE tblFacebook SET strFullName = 'Stale Name' WHERE strFaceBookID = ? "
                           "AND strAccessToken = ''", (renamed_id,)) != 1:
        raise ui.StepFailed("the stored friends could not be made stale")
    d.step("open the settings")
    settings = open_settings(d)
    d.step('press "Update Now"')
    update = d.buttons(settings, area=(140, 100, 200, 40))
    if len(update) != 1:
        raise ui.StepFailed(f'expected the "Update Now" button under the start-up option, found {update}')
    ui.click(update[0])
    d.step("the update completes and closes the settings")
    d.gone(settings, 60)
    owners = d.s.query("SELECT COUNT(*) FROM tblFacebook")[0][0]
    if owners != 1 + len(FRIENDS) + len(PAGES):
        raise ui.StepFailed(f"{owners} rows in the account and friends table after the update")
    d.step("the friends as the service lists them again")
    for fb_id, name in ((gone_id, gone_name), (renamed_id, renamed_name)):
        stored = d.s.query("SELECT strFullName FROM tblFacebook WHERE strFaceBookID = ?", (fb_id,))
        if stored != [(name,)]:
            raise ui.StepFailed(f"friend {fb_id} stored as {stored} after the update, not {name!r}")
    d.album_list()


TITLE_BUTTONS = ["information", "help", "settings", "log out", "minimise", "exit"]


def title_button(d, which):
    """Presses one of the main window's title-bar buttons, which stand in
    the order of TITLE_BUTTONS."""
    title = d.buttons(d.main_window(), area=(1000, 0, 280, 60))
    if len(title) != len(TITLE_BUTTONS):
        raise ui.StepFailed(f"expected {len(TITLE_BUTTONS)} title-bar buttons, found {title}")
    ui.click(title[TITLE_BUTTONS.index(which)])


def answer_yes(d, question):
    """Answers Yes in the program's message box that asks the question."""
    pattern = re.compile(re.escape(question), re.I)

    def probe():
        for w in d.windows():
            if w.role in ("alert", "dialog") and ui.find_all(w.acc, role="label", name=pattern):
                return w
        return None
    box = ui.wait_for(f"the question {question!r}", probe, 20)
    yes = ui.find_all(box.acc, role="push button", name=re.compile(r"^&?Yes$"))
    if not yes:
        raise ui.StepFailed(f"no Yes button in the box asking {question!r}")
    ui.click(yes[0])


def exit_program(d):
    d.ensure_program()
    d.step("press the exit button and answer Yes")
    title_button(d, "exit")
    answer_yes(d, "Sure you want to Exit?")
    d.step("the program ends")
    ui.wait_for("the program to end", lambda: not d.s.program_running(), 30)
    if d.s.program.returncode != 0:
        raise ui.StepFailed(f"the program ended with status {d.s.program.returncode}")


def sign_out(d):
    d.ensure_program()
    d.step("press the log-out button and answer Yes")
    title_button(d, "log out")
    answer_yes(d, "Are you sure you want to Log Out?")
    d.step("the program ends")
    ui.wait_for("the program to end", lambda: not d.s.program_running(), 30)
    d.step("the account and its Dropbox token deleted")
    for table in ("tblFacebook", "tblDropBox"):
        rows = d.s.query(f"SELECT COUNT(*) FROM {table}")[0][0]
        if rows:
            raise ui.StepFailed(f"{rows} rows left in {table}")


ROADS = [sign_in_and_browse, download_album, show_and_game, create_collage, order_prints,
         share_show_through_dropbox, update_now, exit_program, sign_out]
