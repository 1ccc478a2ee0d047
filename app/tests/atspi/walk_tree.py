#!/usr/bin/python3
"""Walks the running app's accessible tree over AT-SPI on each tab and in a
patient's dialog: every node that can be acted on must have a role and a name.

Usage: walk_tree.py APP_NAME
Exit status: 0 all named, 1 a check failed, 77 the accessibility bus or the
app could not be reached (the caller skips).
"""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("python3-pyatspi is not installed")
    sys.exit(77)

ACTIONABLE_ROLES = {"push button", "page tab", "text", "entry", "spin button", "check box"}
TABS = ["专栏", "咨询", "诊所", "预约", "我的"]


def wait_for(what, seconds=30.0):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = what()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.3)
    return None


def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def fresh(node):
    # The app sends no change events for every move: ask it again each time.
    try:
        node.clear_cache()
    except AttributeError:
        pass
    return node


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(node, path=""):
    """Yields (node, role, name, actions, path) for every node below `node`."""
    for child in fresh(node):
        if child is None:
            continue
        role, name = child.getRoleName(), child.name or ""
        yield child, role, name, actions_of(child), path
        yield from walk(child, path + "/" + name)


def check(screen, window):
    nodes = list(walk(window))
    unnamed = [f"{role} under {path or 'window'}" for _, role, name, actions, path in nodes
               if (actions or role in ACTIONABLE_ROLES) and not name.strip()]
    roleless = [f"'{name}' under {path or 'window'}" for _, role, name, _, path in nodes
                if role in ("unknown", "invalid")]
    actionable = sum(1 for _, role, _, actions, _ in nodes if actions or role in ACTIONABLE_ROLES)
    print(f"{screen}: {len(nodes)} nodes, {actionable} actionable")
    for problem in unnamed:
        print(f"  {screen}: no name: {problem}")
    for problem in roleless:
        print(f"  {screen}: no role: {problem}")
    if actionable <= len(TABS):
        print(f"  {screen}: only the tabs can be acted on")
        return False
    return not unnamed and not roleless


def tab(window, caption):
    for node, role, name, _, _ in walk(window):
        if role == "page tab" and name.split("，")[0] == caption:
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def main():
    app = wait_for(lambda: find_app(sys.argv[1]))
    if app is None:
        print(f"{sys.argv[1]} did not show on the accessibility bus")
        return 77
    window = wait_for(lambda: fresh(app)[0] if fresh(app).childCount else None)
    # The remembered sign-in ends on the main frame: its tabs appear.
    if not wait_for(lambda: tab(window, TABS[0]), 60):
        print("the main frame's tabs never appeared")
        return 1
    ok = True
    for caption in TABS:
        def opened():
            node = tab(window, caption)
            if node.getState().contains(pyatspi.STATE_CHECKED):
                return True
            press(node)  # again while the frame was still sliding in or loading
            return False

        if not wait_for(opened, 15):
            print(f"{caption}: the tab did not become checked")
            ok = False
        time.sleep(2)  # the page's lists load
        ok = check(caption, window) and ok

    press(tab(window, "咨询"))
    time.sleep(2)

    def patient_row():
        for node, role, _, actions, path in walk(window):
            if role == "push button" and actions and "/患者咨询" not in path and node.parent.getRoleName() == "list item":
                return node
        return None

    row = wait_for(patient_row, 20)
    if row is None:
        print("no patient row to open")
        return 1
    press(row)

    def dialog_open():
        return any(role == "entry" or (role == "text" and name == "输入消息")
                   for _, role, name, _, _ in walk(window))

    if not wait_for(dialog_open, 20):
        print("the patient dialog did not open")
        return 1
    time.sleep(2)
    ok = check("dialog", window) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
