/*
 * Keeps playlist records in one raw block whose elements are built and destroyed by hand, and can
 * put off building them until they are needed. FromSource builds just element 0 and leaves the
 * rest as untouched storage, split into ranges that MakeRange fills from the source, with one lock
 * per range. The shared `unmade_` block tells which ranges exist; while it is null, the elements 0
 * to size_ - 1 are all live objects. Code that adds, moves or removes single records goes through
 * settle() first, which builds what is left and drops that block, whereas clear() destroys just
 * what was made.
 */
#include "shared/RecordArray.h"

#include "platform/ui/WorkBatches.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

PlaylistEntry* Allocate(std::size_t capacity)
{
    if (capacity == 0)
        return nullptr;
    // Guards the multiplication below, which would otherwise wrap round and yield a block that is
    // too small.
    if (capacity > std::size_t(-1) / sizeof(PlaylistEntry))
        throw std::bad_alloc();
    return static_cast<PlaylistEntry*>(::operator new(capacity * sizeof(PlaylistEntry)));
}

void Release(PlaylistEntry* records) noexcept
{
    ::operator delete(records);
}

} // namespace

RecordArray::RecordArray(size_type size) : RecordArray()
{
    resize(size);
}

RecordArray::RecordArray(size_type size, const PlaylistEntry& value) : RecordArray()
{
    assign(size, value);
}

RecordArray::RecordArray(std::initializer_list<PlaylistEntry> records) : RecordArray(records.begin(), records.end())
{
}

RecordArray::RecordArray(const RecordArray& other) : RecordArray()
{
    // size_ stays 0 until the copies exist: if one throws, uninitialized_copy removes those it
    // made and the destructor just frees the storage.
    reserve(other.size_);
    std::uninitialized_copy(other.cbegin(), other.cend(), records_);
    size_ = other.size_;
}

RecordArray& RecordArray::operator=(const RecordArray& other)
{
    if (this != &other) {
        // The copy is finished before anything here changes, so a failed copy leaves this array as
        // it was.
        RecordArray copy(other);
        swap(copy);
    }
    return *this;
}

RecordArray& RecordArray::operator=(RecordArray&& other) noexcept
{
    RecordArray taken(std::move(other));
    swap(taken);
    return *this;
}

RecordArray::~RecordArray()
{
    clear();
    Release(records_);
}

void RecordArray::clear() noexcept
{
    // The storage and capacity_ are kept for reuse. Destroying a range that was never made would
    // run destructors on raw memory.
    if (unmade_) {
        // Only element 0 and the ranges that were made hold records.
        if (size_ > 0)
            std::destroy_at(records_);
        for (size_type range = 0; range < unmade_->ranges; ++range) {
            if (!unmade_->made[range].load(std::memory_order_acquire))
                continue;
            const size_type first = 1 + range * Range;
            std::destroy(records_ + first, records_ + std::min(size_, first + Range));
        }
        unmade_.reset();
    } else {
        std::destroy(records_, records_ + size_);
    }
    size_ = 0;
}

RecordArray RecordArray::FromSource(size_type count, std::shared_ptr<const Source> source, QThreadPool& pool)
{
    RecordArray records;
    // One more than count, because element 0 is not a source record.
    records.reserve(count + 1);
    // Element 0 is made now; the storage of records 1..N is not touched until their range is made.
    ::new (static_cast<void*>(records.records_)) PlaylistEntry();
    records.size_ = count + 1;
    if (count == 0)
        return records;
    auto unmade = std::make_shared<Unmade>();
    unmade->source = std::move(source);
    unmade->pool = &pool;
    // Rounded up, so the last range may be short: if Range were 4, 10 records would give 3 ranges,
    // the last holding records 9 and 10.
    unmade->ranges = (count + Range - 1) / Range;
    unmade->made = std::make_unique<std::atomic<bool>[]>(unmade->ranges);
    unmade->making = std::make_unique<std::mutex[]>(unmade->ranges);
    records.unmade_ = std::move(unmade);
    return records;
}

void RecordArray::MakeRange(PlaylistEntry* records, size_type size, Unmade& unmade, size_type range)
{
    // Not std::call_once: a fill that throws must leave the range to be made at the next access,
    // which call_once does not do reliably everywhere.
    const std::lock_guard<std::mutex> hold(unmade.making[range]);
    // Looked at again under the lock, since callers test the flag without holding it.
    if (unmade.made[range].load(std::memory_order_acquire))
        return; // made by another thread meanwhile
    const size_type first = 1 + range * Range;
    // Inclusive, unlike the ends used by clear(); size - 1 is the last record's index.
    const size_type last = std::min(size - 1, first + Range - 1);
    PlaylistEntry* made = records + first;
    // Empty records cannot fail to be made; when filling them fails, they are made empty again
    // and the range stays unmade.
    std::uninitialized_value_construct(made, made + (last - first + 1));
    try {
        unmade.source->Fill(first, last, made);
    } catch (...) {
        std::destroy(made, made + (last - first + 1));
        throw;
    }
    // Set last: a thread that sees the flag through an acquire load also sees the filled records.
    unmade.made[range].store(true, std::memory_order_release);
}

RecordArray::View RecordArray::view() const
{
    View view;
    view.records_ = records_;
    view.size_ = size_;
    // The view shares the range flags and the source but merely points at the records, so it must
    // not be used after this array has released its storage.
    view.unmade_ = unmade_;
    return view;
}

void RecordArray::makeAll() const
{
    if (!unmade_)
        return;
    // Right after a load this is a million records: made in batches of ranges at once.
    Unmade& unmade = *unmade_;
    ui::RunBatches(*unmade.pool, int64_t(unmade.ranges), 4, [&](int64_t, int64_t first, int64_t last) {
        // Batch bounds are 1-based and inclusive, ranges 0-based: a batch 1..4 makes ranges 0..3.
        for (size_type range = size_type(first) - 1; range < size_type(last); ++range)
            if (!unmade.made[range].load(std::memory_order_acquire))
                MakeRange(records_, size_, unmade, range);
    });
}

void RecordArray::settle()
{
    makeAll();
    unmade_.reset();
}

int32_t RecordArray::SecondsOf(size_type i) const
{
    // Asks the source for a record whose range is not made yet, so reading lengths does not force
    // whole ranges to be built.
    if (unmade_ && i > 0 && i < size_ && !unmade_->made[(i - 1) / Range].load(std::memory_order_acquire))
        return unmade_->source->Seconds(i);
    return records_[i].Seconds;
}

PlaylistEntry& RecordArray::at(size_type i)
{
    if (i >= size_)
        throw std::out_of_range("record index outside the array");
    return (*this)[i];
}

const PlaylistEntry& RecordArray::at(size_type i) const
{
    if (i >= size_)
        throw std::out_of_range("record index outside the array");
    return (*this)[i];
}

void RecordArray::moveTo(size_type capacity)
{
    // Every element must be a live object before the move below. The array itself is unchanged if
    // the allocation then throws.
    settle();
    PlaylistEntry* moved = Allocate(capacity);
    // Moving a record cannot fail (its texts only change hands).
    std::uninitialized_move(records_, records_ + size_, moved);
    std::destroy(records_, records_ + size_);
    Release(records_);
    records_ = moved;
    capacity_ = capacity;
}

void RecordArray::reserve(size_type capacity)
{
    if (capacity > capacity_)
        moveTo(capacity);
}

void RecordArray::shrink_to_fit()
{
    if (capacity_ > size_)
        moveTo(size_);
}

void RecordArray::resize(size_type size)
{
    resize(size, PlaylistEntry());
}

void RecordArray::resize(size_type size, const PlaylistEntry& value)
{
    settle();
    if (size < size_) {
        std::destroy(records_ + size, records_ + size_);
        size_ = size;
        return;
    }
    // At least doubles, so repeated growth seldom moves the records: from capacity 4, size 5 gives
    // 8 and size 20 gives 20.
    if (size > capacity_)
        moveTo(std::max(size, 2 * capacity_));
    std::uninitialized_fill(records_ + size_, records_ + size, value);
    size_ = size;
}

void RecordArray::assign(size_type size, const PlaylistEntry& value)
{
    const PlaylistEntry copy = value; // `value` may be one of the records
    // Clearing first also drops ranges still unmade, so resize() does not fill them just to
    // discard them.
    clear();
    resize(size, copy);
}

void RecordArray::push_back(const PlaylistEntry& record)
{
    push_back(PlaylistEntry(record));
}

void RecordArray::push_back(PlaylistEntry&& record)
{
    settle();
    // Capacity runs 0, 1, 2, 4, 8; the max gets it started from 0.
    if (size_ == capacity_)
        moveTo(std::max<size_type>(1, 2 * capacity_));
    ::new (static_cast<void*>(records_ + size_)) PlaylistEntry(std::move(record));
    ++size_;
}

void RecordArray::pop_back()
{
    settle();
    std::destroy_at(records_ + size_ - 1);
    --size_;
}

RecordArray::iterator RecordArray::erase(const_iterator first, const_iterator last)
{
    settle();
    PlaylistEntry* from = records_ + (first - records_);
    // Closes the gap, then destroys the moved-from tail: erasing 2 and 3 of six records moves 4
    // and 5 down to 2 and 3, and size_ becomes 4. The storage stays put, so `from` remains valid.
    PlaylistEntry* end = std::move(records_ + (last - records_), records_ + size_, from);
    std::destroy(end, records_ + size_);
    size_ = size_type(end - records_);
    return from;
}

RecordArray::iterator RecordArray::insert(const_iterator at, const PlaylistEntry& record)
{
    settle();
    // Taken as an index because push_back may move the storage, which leaves `at` dangling.
    const size_type index = size_type(at - records_);
    push_back(record);
    // Turns the appended record into place: inserted at 1 in an array of four, it goes from
    // position 4 to 1 and the old 1..3 shift to 2..4.
    std::rotate(records_ + index, records_ + size_ - 1, records_ + size_);
    return records_ + index;
}

void RecordArray::swap(RecordArray& other) noexcept
{
    std::swap(records_, other.records_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(unmade_, other.unmade_);
}
