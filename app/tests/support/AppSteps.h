#pragma once

#include <QPointF>
#include <QStringList>

class AppFixture;
class MainForm;
class NewPageWin;
class Node;
class TouchArea;

// Steps many app tests take around the fixture.

// The main frame as start-up shows it: the form, laid out at the left edge,
// with the topmost layer over it.
MainForm* buildMainFrame();

// Points every address of the app at `baseUrl` and makes `doctorId` the
// signed-in doctor, as far as requests go.
void signInAt(const QString& baseUrl, const QString& doctorId);

// Drops the footer and tab-page factories Pages::registerAll() installs.
void clearPageFactories();

// Requests left waiting end before the scheduler they run on: a while to
// answer, then their timeout.
void endWaitingRequests(AppFixture& app);

// The windows open in the second and third layers, by class: empty once every
// window has closed (a layer not built yet holds none).
QStringList windowsInLayers();

// Opens the new-post menu and, once it has slid in, the window behind its button
// `entry`; returns that window once it is in, nullptr when the menu did not open.
Node* openFromNewPageMenu(AppFixture& app, TouchArea* NewPageWin::*entry);

// Answers the leave question of a window with unsaved changes with its discard
// button; false when that question was not showing.
bool discardOnLeaving(AppFixture& app);

// Types `text` into the window's focused item, one key per character.
void typeKeys(AppFixture& app, const QString& text);

// One straight stroke: press at `from`, one frame later the finger is at
// `from + travel`, release `ms` after the press.
void stroke(AppFixture& app, QPointF from, QPointF travel, int ms);

// A pull: press at `from`, move the finger 400 pixels down a frame at a time,
// hold it there a while (a drag, not a tap) and let go; then the bounce ends.
void pullDown(AppFixture& app, QPointF from);
