#include "QtNativeTextField.h"

#include "SoftKeyboard.h"
#include "TextFit.h"
#include "system/NativeOverlay.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultFontSize = 24;

// TextInput.EchoMode
constexpr int EchoNormal = 0;
constexpr int EchoPassword = 2;

const Qt::InputMethodHints PasswordHints =
    Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText;

} // namespace

QtNativeTextField::QtNativeTextField(QQuickItem* box, QQuickItem* input, QObject* owner)
    : NativeTextField(owner), m_box(box), m_input(input)
{
    NativeOverlay::attach(m_box);
    m_textFamily = m_input->property("font").value<QFont>().family();
    connect(m_input, &QQuickItem::activeFocusChanged, this, &QtNativeTextField::updateKeyboardState);
    connect(SoftKeyboard::instance(), &SoftKeyboard::heightChanged, this, &QtNativeTextField::updateKeyboardState);
    connect(m_input, SIGNAL(accepted()), this, SIGNAL(submitted()));
    connect(m_input, SIGNAL(textChanged()), this, SLOT(keepToMaxLength()));
    setFontSize(DefaultFontSize);
}

void QtNativeTextField::setMaxLength(int n)
{
    m_maxLength = std::max(0, n);
    keepToMaxLength();
}

void QtNativeTextField::keepToMaxLength()
{
    if (m_cutting || !m_input)
        return;
    const QString typed = m_input->property("text").toString();
    int cursor = m_input->property("cursorPosition").toInt();
    const QString kept = TextFit::cut(typed, m_maxLength, &cursor);
    if (kept == typed)
        return;
    m_cutting = true;
    m_input->setProperty("text", kept);
    m_input->setProperty("cursorPosition", cursor);
    m_cutting = false;
    emit limitReached();
}

QtNativeTextField::~QtNativeTextField()
{
    // Losing focus while the items go must not reach the owner being torn down.
    if (m_input)
        disconnect(m_input, nullptr, this, nullptr);
    delete m_box;
}

void QtNativeTextField::setGeometry(double x, double y, double width)
{
    m_box->setPosition(QPointF(x, y));
    m_box->setWidth(width);
}

double QtNativeTextField::x() const
{
    return m_box->x();
}

double QtNativeTextField::y() const
{
    return m_box->y();
}

double QtNativeTextField::width() const
{
    return m_box->width();
}

double QtNativeTextField::height() const
{
    return m_box->height();
}

void QtNativeTextField::setY(double y)
{
    m_box->setY(y);
}

void QtNativeTextField::setFontSize(int px)
{
    m_fontSize = px;
    // The font is read, resized and written back whole, which keeps its family and weight.
    QFont font = m_input->property("font").value<QFont>();
    font.setPixelSize(px);
    m_input->setProperty("font", font);
    // Comes last because the height is computed from both m_fontSize and the input's new font.
    fitHeightToFont();
}

void QtNativeTextField::fitHeightToFont()
{
    // As tall as two lines of the field's font less one font size.
    // Measured in the text's font, masked or not.
    QFont font = m_input->property("font").value<QFont>();
    font.setFamily(m_textFamily);
    const QFontMetricsF metrics(font);
    m_box->setHeight(std::round(2 * (metrics.ascent() + metrics.descent()) - m_fontSize));
}

void QtNativeTextField::setPassword(bool on)
{
    // The CJK font's dots are an em wide, twice a letter: a password of common length
    // would not fit the field. The system font's bullet (passwordCharacter) is about a letter wide.
    QFont font = m_input->property("font").value<QFont>();
    font.setFamily(on ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : m_textFamily);
    m_input->setProperty("font", font);
    m_input->setProperty("echoMode", on ? EchoPassword : EchoNormal);
    m_input->setProperty("inputMethodHints", int(on ? PasswordHints : Qt::ImhNone));
}

bool QtNativeTextField::isPassword() const
{
    return m_input->property("echoMode").toInt() == EchoPassword;
}

QString QtNativeTextField::text() const
{
    return m_input->property("text").toString();
}

void QtNativeTextField::setText(const QString& text)
{
    m_input->setProperty("text", text);
}

void QtNativeTextField::setVisible(bool on)
{
    // A hidden field gives up the keyboard.
    if (!on)
        m_input->setFocus(false);
    m_box->setVisible(on);
}

bool QtNativeTextField::isVisible() const
{
    return m_box->isVisible();
}

int QtNativeTextField::keyboardHeight() const
{
    return SoftKeyboard::instance()->heightPx();
}

void QtNativeTextField::updateKeyboardState()
{
    // Only a keyboard really shown counts: a focused field on a desktop covers nothing.
    const bool open = m_input->hasActiveFocus() && SoftKeyboard::instance()->heightPx() > 0;
    if (open == m_keyboardOpen)
        return;
    m_keyboardOpen = open;
    emit open ? keyboardOpened() : keyboardClosed();
}

void QtNativeTextField::setAccessibleName(const QString& name)
{
    m_box->setProperty("accessibleName", name);
}
