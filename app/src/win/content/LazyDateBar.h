#pragma once

#include "static/widgets/LazyRow.h"

#include <QString>

class DateBar;

// A DateBar that a ListContent makes only when it first comes near the mask:
// long dated lists lay out no more headings than they show.
class LazyDateBar : public LazyRow {
    Q_OBJECT
public:
    explicit LazyDateBar(const QString& date, Node* parent = nullptr);

    [[nodiscard]] QString date() const { return m_date; }
    // The bar, built first if it was not yet.
    [[nodiscard]] DateBar* dateBar();

protected:
    void build() override;

private:
    QString m_date;
    DateBar* m_bar = nullptr;
};
