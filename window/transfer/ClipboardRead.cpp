#include "ClipboardRead.h"

#include "XcbReply.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace huevora {

namespace {

using Clock = std::chrono::steady_clock;

// One X connection of the reader's own, and the few things it asks with.
class Connection {
public:
    Connection() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return c_; }
    bool Usable() const { return xcb_connection_has_error(c_) == 0; }

    // The next event, or nothing once `deadline` has passed, `cancel` has
    // been signalled or the connection has failed.
    XcbReply<xcb_generic_event_t> NextEvent(int cancel, Clock::time_point deadline) const
    {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(c_))
                return XcbReply(event);
            if (!Usable())
                return {};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return {};
            std::array<pollfd, 2> fds{
                {{xcb_get_file_descriptor(c_), POLLIN, 0}, {cancel, POLLIN, 0}}};
            if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 &&
                errno != EINTR)
                return {};
            if (fds[1].revents != 0)
                return {};
        }
    }

private:
    xcb_connection_t* c_;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const XcbReply reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads and deletes `property` of `window`; the deletion tells an owner
// sending the text in parts that the next part may come.
std::optional<QByteArray> TakeProperty(xcb_connection_t* c, xcb_window_t window,
                                       xcb_atom_t property, xcb_atom_t& type)
{
    const XcbReply reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (!reply)
        return std::nullopt;
    type = reply->type;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// One answer of the clipboard's owner: the contents in the form asked for,
// a refusal (not in that form), or none at all by the deadline.
struct Answer {
    enum { Given, Refused, Missing } outcome = Missing;
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray bytes;
};

// The CLIPBOARD selection asked of its owner on a connection of its own,
// every question and answer before one deadline.
class ClipboardOwner {
public:
    ClipboardOwner(int cancel, Clock::time_point deadline) : cancel_(cancel), deadline_(deadline)
    {
        if (!connection_.Usable())
            return;
        xcb_connection_t* c = connection_.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen)
            return;
        window_ = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        clipboard_ = Atom(c, "CLIPBOARD");
        incremental_ = Atom(c, "INCR");
        property_ = Atom(c, "HUEVORA_PASTE");
    }

    bool Usable() const { return window_ != XCB_WINDOW_NONE && connection_.Usable(); }
    xcb_connection_t* get() const { return connection_.get(); }

    Answer Convert(xcb_atom_t target) const
    {
        xcb_connection_t* c = connection_.get();
        xcb_convert_selection(c, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c);
        std::optional<xcb_atom_t> answered;  // the property, or NONE for a refusal
        while (!answered) {
            const auto event = connection_.NextEvent(cancel_, deadline_);
            if (!event)
                return {};
            if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY)
                answered =
                    reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property;
        }
        Answer answer;
        if (*answered == XCB_ATOM_NONE) {
            answer.outcome = Answer::Refused;
            return answer;
        }
        std::optional<QByteArray> bytes = TakeProperty(c, window_, property_, answer.type);
        if (bytes && answer.type == incremental_) {
            // A large text comes in parts, each a new value of the property,
            // until an empty one.
            bytes = QByteArray();
            for (;;) {
                const auto event = connection_.NextEvent(cancel_, deadline_);
                if (!event)
                    return {};
                if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                    continue;
                const auto* change =
                    reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (change->atom != property_ || change->state != XCB_PROPERTY_NEW_VALUE)
                    continue;
                const std::optional<QByteArray> part =
                    TakeProperty(c, window_, property_, answer.type);
                if (!part)
                    return {};
                if (part->isEmpty())
                    break;
                bytes->append(*part);
            }
        }
        if (!bytes)
            return {};
        answer.outcome = Answer::Given;
        answer.bytes = std::move(*bytes);
        return answer;
    }

private:
    Connection connection_;
    int cancel_;
    Clock::time_point deadline_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t incremental_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
};

// The CLIPBOARD selection's text: UTF8_STRING, or else STRING (Latin-1),
// whichever of them the owner lists among its forms (TARGETS), as Qt
// chooses; an owner that lists none is asked for both in turn. Empty when
// there is no owner or no text, or no answer by `deadline`.
QString ConvertClipboard(int cancel, Clock::time_point deadline)
{
    const ClipboardOwner owner(cancel, deadline);
    if (!owner.Usable())
        return {};
    const xcb_atom_t utf8 = Atom(owner.get(), "UTF8_STRING");
    const xcb_atom_t targets = Atom(owner.get(), "TARGETS");
    std::vector<xcb_atom_t> forms{utf8, XCB_ATOM_STRING};

    const Answer listed = owner.Convert(targets);
    if (listed.outcome == Answer::Missing)
        return {};
    if (listed.outcome == Answer::Given && listed.type == XCB_ATOM_ATOM) {
        const auto* begin = reinterpret_cast<const xcb_atom_t*>(listed.bytes.constData());
        const std::vector<xcb_atom_t> offered(
            begin, begin + listed.bytes.size() / qsizetype(sizeof(xcb_atom_t)));
        std::erase_if(forms, [&](xcb_atom_t form) {
            return std::find(offered.begin(), offered.end(), form) == offered.end();
        });
    }
    for (const xcb_atom_t form : forms) {
        const Answer answer = owner.Convert(form);
        if (answer.outcome == Answer::Missing)
            return {};
        if (answer.outcome == Answer::Given)
            return form == utf8 ? QString::fromUtf8(answer.bytes)
                                : QString::fromLatin1(answer.bytes);
    }
    return {};
}

}  // namespace

ClipboardRead::ClipboardRead(QObject* parent)
    : QObject(parent), cancel_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

ClipboardRead::~ClipboardRead()
{
    if (worker_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t sent = ::write(cancel_, &one, sizeof one);
        worker_.join();
    }
    if (cancel_ >= 0)
        ::close(cancel_);
}

void ClipboardRead::Start(std::function<void(const QString&)> then)
{
    if (pending_)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || clipboard->ownsClipboard() ||
        cancel_ < 0) {
        // Non-text contents (an image, a file list without a text form) read
        // as empty text.
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        then(data ? data->text() : QString());
        return;
    }
    pending_ = true;
    then_ = std::move(then);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLongestWaitMs);
    worker_ = std::thread([this, deadline] {
        const QString text = ConvertClipboard(cancel_, deadline);
        QMetaObject::invokeMethod(
            this, [this, text] { Finish(text); }, Qt::QueuedConnection);
    });
}

void ClipboardRead::Finish(const QString& text)
{
    worker_.join();
    pending_ = false;
    const std::function<void(const QString&)> then = std::move(then_);
    then_ = nullptr;
    // Not started while this program owned the clipboard, so owning it now
    // means a copy came in between: the answer may be that copy's own text.
    if (!QGuiApplication::clipboard()->ownsClipboard())
        then(text);
}

ClipboardRead& ClipboardReaderOf(QObject& window)
{
    auto* reader = window.findChild<ClipboardRead*>(QString(), Qt::FindDirectChildrenOnly);
    return reader ? *reader : *new ClipboardRead(&window);
}

}  // namespace huevora
