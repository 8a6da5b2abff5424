/*
 * Answers small repaints inside a group box from a kept image, through an event filter on the box.
 * A paint event is copied from the image if the box still has the look the image was made for and
 * the region lies within the inside rectangle; otherwise the box paints itself. A changed look
 * drops the image and queues Keep, which renders the box anew from the event loop.
 */
#include "GroupFrame.h"

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace huevora {

namespace {

// What the kept drawing depends on.
struct Look {
    QSize size;
    qreal ratio = 1;
    const QStyle* style = nullptr;
    // The cache key changes when the palette is modified, so one number replaces comparing its
    // colours.
    qint64 palette = 0;
    QString font;
    QString title;
    Qt::Alignment alignment;
    bool flat = false;
    bool enabled = true;

    bool operator==(const Look&) const = default;
};

Look LookOf(const QGroupBox& box)
{
    return {box.size(),       box.devicePixelRatioF(),
            box.style(),      box.palette().cacheKey(),
            box.font().key(), box.title(),
            box.alignment(),  box.isFlat(),
            box.isEnabled()};
}

class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QGroupBox* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While Keep renders, drawing_ lets the paint event sent by render() through to the box,
        // so that the box's own drawing is captured.
        if (watched != box_ || event->type() != QEvent::Paint || drawing_)
            return false;
        if (box_->isCheckable() || !DrawsAsFusion(box_->style()))
            return false;
        // Made between paint events, where the box can render on its own.
        const Look look = LookOf(*box_);
        if (!(look == look_) || image_.isNull()) {
            image_ = QImage();
            look_ = look;
            if (!queued_) {
                queued_ = true;
                // Several paints may come before Keep runs; queued_ holds them to one call. With
                // this as context, the call is dropped if the keeper is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this] { Keep(); }, Qt::QueuedConnection);
            }
            return false;
        }
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        if (!inside_.contains(region.boundingRect()))
            return false;
        QPainter painter(box_);
        // The source rectangle is in image pixels: at ratio 2, a 30 by 5 rectangle at (10, 20)
        // reads 60 by 10 pixels at (20, 40).
        for (const QRect& rect : region)
            painter.drawImage(
                rect, image_,
                QRectF(QPointF(rect.topLeft()) * look.ratio, QSizeF(rect.size()) * look.ratio));
        return true;
    }

private:
    // The box's own drawing, without its background or children, on a
    // transparent image; and the part of it that holds the frame's inside
    // alone.
    void Keep()
    {
        queued_ = false;
        // Taken afresh, because the box may have changed since the paint event that queued this
        // call.
        const Look look = LookOf(*box_);
        look_ = look;
        image_ =
            QImage((QSizeF(look.size) * look.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(look.ratio);
        image_.fill(Qt::transparent);
        drawing_ = true;
        box_->render(&image_, QPoint(), QRegion(), QWidget::RenderFlags());
        drawing_ = false;

        QStyleOptionGroupBox option;
        option.initFrom(box_);
        option.text = box_->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box_->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame;
        if (!option.text.isEmpty())
            option.subControls |= QStyle::SC_GroupBoxLabel;
        if (box_->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QStyle* style = box_->style();
        const QRect frame =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box_);
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box_);
        // Well clear of the frame's edges, which its image draws within
        // six pixels of the frame's rectangle.
        constexpr int kEdge = 8;
        inside_ = frame.adjusted(kEdge, kEdge, -kEdge, -kEdge);
        // A title can reach below the margin: with the frame's top at 0 and the label's bottom at
        // 15, the top moves from 8 to 16.
        if (!option.text.isEmpty() && inside_.top() <= label.bottom())
            inside_.setTop(label.bottom() + 1);
    }

    QGroupBox* box_;
    Look look_;
    QImage image_;
    QRect inside_;
    bool drawing_ = false;
    bool queued_ = false;
};

}  // namespace

bool DrawsAsFusion(const QStyle* style)
{
    // Proxies can be nested, so they are unwrapped until a real style is left.
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style != nullptr &&
           style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void KeepGroupFrame(QGroupBox* box)
{
    // The box is the keeper's parent and deletes it, so no pointer is kept here.
    new FrameKeeper(box);
}

}  // namespace huevora
