#pragma once

#include <QString>

// A text of exactly Width characters: a text assigned to it is cut to the width
// or filled out on the right with spaces. A new one holds Width spaces.
template <int Width>
class FixedText {
public:
    static constexpr int width = Width;

    FixedText() : m_text(Width, QLatin1Char(' ')) {}
    FixedText(const QString &text) { assign(text); }
    FixedText &operator=(const QString &text)
    {
        assign(text);
        return *this;
    }

    const QString &text() const { return m_text; }
    operator const QString &() const { return m_text; }

    friend bool operator==(const FixedText &a, const FixedText &b) { return a.m_text == b.m_text; }
    friend bool operator==(const FixedText &a, const QString &b) { return a.m_text == b; }

private:
    void assign(const QString &text) { m_text = text.leftJustified(Width, QLatin1Char(' '), true); }

    QString m_text;
};
