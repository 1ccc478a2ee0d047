#pragma once

#include "display/Node.h"

// A list row whose size is known before its labels and pictures exist. The
// ListContent it sits in (as a direct child) builds it when it first comes
// near the mask, so a long list makes only what is about to show. Until then
// the row is an empty node of its size: the rows' positions and the list's
// scroll range are the same before and after. A built row stays built.
//
//     class BookingRow : public LazyRow {
//     public:
//         BookingRow(const Booking& b, ListContent* list) : LazyRow(MAIN_WIDTH, ROW_H, list), m_booking(b) {}
//     protected:
//         void build() override { /* labels, pictures, touch areas */ }
//     };
class LazyRow : public Node {
    Q_OBJECT
public:
    LazyRow(double width, double height, Node* parent = nullptr);

    [[nodiscard]] bool isBuilt() const { return m_built; }
    // Builds the row now, once; a released row builds nothing.
    void ensureBuilt();

    // The size given at construction, whatever the row builds.
    [[nodiscard]] QRectF localBounds() const override;

protected:
    // Makes the row's children, inside its size. Called at most once.
    virtual void build() = 0;

private:
    double m_width;
    double m_height;
    bool m_built = false;
};
