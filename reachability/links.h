#pragma once
// What a packet sent out of an interface reaches without crossing a router:
// the far end of its cable or Frame Relay circuit (a serial line, an ISDN
// line, an Ethernet cable between two routers), or every other member of the
// switched segment the interface is on.  Only interfaces that carry traffic
// take part: a packet leaves and arrives only where the line protocol is up
// and the link layer carries it.
//
// A Frame Relay interface with static maps reaches only the addresses its
// maps name (a circuit without a map answers by inverse ARP, so an interface
// without maps reaches its far end), and carries the routing protocols'
// updates and hellos over each circuit whose map says `broadcast`, whatever
// address the map names.  An ISDN interface with dialer maps calls, and so
// reaches, only the next hops its maps name (one without a map reaches its
// far end); its updates cross as before.
//
// The routing protocols meet their neighbours over these links, and a probe
// delivers to an address on a link directly.  The links are worked out once
// per command from the network view.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reachability/network_view.h"
#include "reachability/segments.h"

namespace vexlab::reachability {

// One interface at the end of a link.
struct LinkEnd {
    std::string device;
    // The interface as the route view names it; empty for a switch's
    // management interface.
    std::string interface;
    std::string ip;
    std::string mask;
    // The interface's row in the route view; none for a management interface.
    const JoinedView::Row* row = nullptr;
    // A packet sent to the end's address gets there: always, except from a
    // Frame Relay interface whose maps do not name it, or from an ISDN
    // interface whose dialer maps name other addresses.
    bool addressed = true;
};

// The ends one interface reaches: the other ends of its switched segment
// (one list the segment's members share, so that a LAN of k interfaces
// keeps k ends, not k times k), or the far end of its cable.
class LinkEnds {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LinkEnd;
        using difference_type = std::ptrdiff_t;
        using pointer = const LinkEnd*;
        using reference = const LinkEnd&;
        iterator(const LinkEnd* at, const LinkEnd* own) : at_(at), own_(own) { skip(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void skip() {
            if (own_ && at_ == own_) ++at_;
        }
        const LinkEnd* at_;
        const LinkEnd* own_;
    };

    LinkEnds() = default;
    // The ends of `all` but the one at `own` (none: every end).
    LinkEnds(const std::vector<LinkEnd>& all, const LinkEnd* own) : all_(&all), own_(own) {}
    iterator begin() const {
        return all_ ? iterator(all_->data(), own_) : iterator(nullptr, nullptr);
    }
    iterator end() const {
        return all_ ? iterator(all_->data() + all_->size(), nullptr) : iterator(nullptr, nullptr);
    }
    bool empty() const { return begin() == end(); }

private:
    const std::vector<LinkEnd>* all_ = nullptr;
    const LinkEnd* own_ = nullptr;
};

class Links {
public:
    Links() = default;
    // Works out the links of every interface in the view, using the
    // segments worked out from the same view.
    static Links find(const NetworkView& view, const Segments& segments);

    // Whether a device's interface (a route view row) carries traffic, as
    // NetworkView::carries_traffic decides it.
    bool carries_traffic(const JoinedView::Row& row) const;
    // The first route view row of a device and interface name (the row
    // that stands for every row of that interface), or nothing.
    const JoinedView::Row* first_row(std::string_view device, std::string_view interface) const;

    // The ends a packet sent out of a device's interface reaches directly,
    // in the route view's order; none when the interface does not carry
    // traffic.  `interface` empty asks for a switch's management interface.
    // A Frame Relay interface lists its circuit's far end even where its
    // maps do not name it (`addressed` false): the far end's own updates
    // may still come in over it.
    LinkEnds reached_from(std::string_view device, std::string_view interface) const;
    // The same for a route view row.
    LinkEnds reached_from(const JoinedView::Row& row) const;

    // The switched segments, each as the ends of its interfaces that carry
    // traffic (every one of them reaching every other), and the segment an
    // interface (a route view row) is on with its place among the segment's
    // ends; a segment of -1 for an interface on none.
    std::size_t segment_count() const { return segment_count_; }
    const std::vector<LinkEnd>& segment_ends(std::size_t segment) const { return lists_[segment]; }
    struct Place {
        int segment = -1;
        int position = 0;
    };
    Place place_of(const JoinedView::Row& row) const;

    // Whether the routing protocols' updates and hellos sent out of a
    // router's interface (a route view row) reach the far ends of its link:
    // a Frame Relay interface with maps copies them onto every circuit whose
    // map says `broadcast`, whatever address that map names (the far end
    // learns through the sender's own address), and onto none without one;
    // every other interface always.
    bool carries_updates(const JoinedView::Row& from) const;

    // Whether a packet for `address` sent out of a device's interface gets
    // onto its link: always, except from a Frame Relay interface with maps,
    // which sends only to an address a map names (an address a far router
    // translates included), and from an ISDN interface with dialer maps,
    // which calls only for the addresses its maps name.
    bool sends_to(std::string_view device, std::string_view interface,
                  std::string_view address) const;
    // The same for a route view row.
    bool sends_to(const JoinedView::Row& from, std::string_view address) const;

private:
    struct At {
        std::size_t list = 0;
        const LinkEnd* own = nullptr;  // the interface's own end in a segment's list
        int position = 0;
    };
    // A route view row's place in the view's rows; -1 for a row of no
    // other view.
    std::ptrdiff_t index_of(const JoinedView::Row& row) const;
    // Where a device's interface is: the slot of its first row, or a
    // management interface's own; nothing for an interface on no link.
    const At* at(std::string_view device, std::string_view interface) const;
    const At* at(const JoinedView::Row& row) const;
    static void find_segments(Links& links, const Segments& segments);
    // Gives an interface (its first row, or a switch's management
    // interface) its place, unless it has one.
    void place(const JoinedView::Row* first, std::string_view device, const At& at);

    const NetworkView* view_ = nullptr;
    // The segments' ends first, then a list of its far end for each cabled
    // interface.
    std::vector<std::vector<LinkEnd>> lists_;
    std::size_t segment_count_ = 0;
    // Per route view row: its place (an index into places_, -1 for none),
    // every row of one interface sharing the place of the first.
    std::vector<int> at_row_;
    std::vector<At> places_;
    FoldedMap<At> management_;  // a switch's management interface, by device
    // Per route view row: the maps of a Frame Relay interface that has
    // some; none elsewhere.  The next hops an ISDN interface's dialer maps
    // name; none elsewhere.
    std::vector<const std::vector<FrameMap>*> maps_;
    std::vector<const std::vector<std::uint32_t>*> dialed_;
};

}  // namespace vexlab::reachability
