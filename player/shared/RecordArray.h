#pragma once
// The array of the playlist's records (element 0 always exists and is never filled; records are
// 1..N). It is used like a std::vector<PlaylistEntry> and has the members of one that the program
// needs. What a vector cannot do: the records of a loaded list can be made from their source (the
// bytes of a playlist file) only when they are first asked for, a range of them at a time, so that
// a list of a million records is there without 440 MB of records being made before it is shown.
//
// Such an array makes the range of a record when the record is asked for (operator[], const or
// not; several threads may ask at once) and every range before anything else uses or changes the
// array as a whole (data, iterators, copies, resizing, inserting, erasing). SecondsOf gives a
// record's length without making it.

#include "shared/PlaylistEntry.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

class QThreadPool;

class RecordArray {
    struct Unmade;

public:
    using value_type = PlaylistEntry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = PlaylistEntry&;
    using const_reference = const PlaylistEntry&;
    using pointer = PlaylistEntry*;
    using const_pointer = const PlaylistEntry*;
    using iterator = PlaylistEntry*;
    using const_iterator = const PlaylistEntry*;

    RecordArray() noexcept = default;
    explicit RecordArray(size_type size);
    RecordArray(size_type size, const PlaylistEntry& value);
    RecordArray(std::initializer_list<PlaylistEntry> records);
    template <class Iterator>
    RecordArray(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    RecordArray(const RecordArray& other);
    RecordArray(RecordArray&& other) noexcept { swap(other); }
    RecordArray& operator=(const RecordArray& other);
    RecordArray& operator=(RecordArray&& other) noexcept;
    ~RecordArray();

    // Where an array made from a source takes its records 1..N from.
    class Source {
    public:
        virtual ~Source() = default;
        // Fills the empty records `first` to `last` (array indexes, inclusive), which `records`
        // points at, with what they hold. Called once for each range (unless it threw), perhaps
        // on several threads at once for different ranges.
        virtual void Fill(size_type first, size_type last, PlaylistEntry* records) const = 0;
        // The Seconds that record `i` is filled with.
        virtual int32_t Seconds(size_type i) const = 0;
    };
    // Records made from a source: records 1 + k * Range to (k + 1) * Range (k = 0, 1, ...; the
    // last range ends at record N) come one range at a time.
    static constexpr size_type Range = 4096;
    // An empty element 0 and records 1..count, made from `source` when they are first asked for;
    // all of them at once (before a use of the whole array) in batches on `pool`.
    static RecordArray FromSource(size_type count, std::shared_ptr<const Source> source, QThreadPool& pool);

    // Reads the records where they are, making their ranges as the array does, also after the array
    // was moved or swapped; valid until the array changes as a whole or goes.
    class View {
    public:
        View() = default;
        const PlaylistEntry& operator[](size_type i) const
        {
            Make(records_, size_, unmade_.get(), i);
            return records_[i];
        }

    private:
        friend class RecordArray;
        PlaylistEntry* records_ = nullptr;
        size_type size_ = 0;
        std::shared_ptr<Unmade> unmade_;
    };
    View view() const;

    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return capacity_; }
    PlaylistEntry* data() { settle(); return records_; }
    const PlaylistEntry* data() const { makeAll(); return records_; }
    PlaylistEntry& operator[](size_type i) { make(i); return records_[i]; }
    const PlaylistEntry& operator[](size_type i) const { make(i); return records_[i]; }
    // records[i].Seconds, without making the record.
    int32_t SecondsOf(size_type i) const;
    // Makes every record now, in batches at once (before a change of many of them).
    void MakeAll() const { makeAll(); }
    PlaylistEntry& at(size_type i);
    const PlaylistEntry& at(size_type i) const;
    PlaylistEntry& front() { return (*this)[0]; }
    const PlaylistEntry& front() const { return (*this)[0]; }
    PlaylistEntry& back() { return (*this)[size_ - 1]; }
    const PlaylistEntry& back() const { return (*this)[size_ - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const_iterator cbegin() const { return data(); }
    const_iterator cend() const { return data() + size_; }

    void reserve(size_type capacity);
    void shrink_to_fit();
    void resize(size_type size);
    void resize(size_type size, const PlaylistEntry& value);
    void assign(size_type size, const PlaylistEntry& value);
    void clear() noexcept;
    void push_back(const PlaylistEntry& record);
    void push_back(PlaylistEntry&& record);
    template <class... Args>
    PlaylistEntry& emplace_back(Args&&... args)
    {
        push_back(PlaylistEntry{std::forward<Args>(args)...});
        return back();
    }
    void pop_back();
    iterator erase(const_iterator first, const_iterator last);
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator insert(const_iterator at, const PlaylistEntry& record);
    template <class Iterator>
    iterator insert(const_iterator at, Iterator first, Iterator last)
    {
        settle();
        const size_type index = size_type(at - records_);
        const size_type before = size_;
        for (; first != last; ++first)
            push_back(*first);
        std::rotate(records_ + index, records_ + before, records_ + size_);
        return records_ + index;
    }
    void swap(RecordArray& other) noexcept;

private:
    // The source and which of its ranges are made.
    struct Unmade {
        std::shared_ptr<const Source> source;
        QThreadPool* pool = nullptr;
        size_type ranges = 0;
        std::unique_ptr<std::atomic<bool>[]> made;
        std::unique_ptr<std::mutex[]> making; // held while a range is made
    };

    // Makes the range of record i of `records` when it is not made yet.
    static void Make(PlaylistEntry* records, size_type size, Unmade* unmade, size_type i)
    {
        if (unmade && i > 0 && i < size && !unmade->made[(i - 1) / Range].load(std::memory_order_acquire))
            MakeRange(records, size, *unmade, (i - 1) / Range);
    }
    static void MakeRange(PlaylistEntry* records, size_type size, Unmade& unmade, size_type range);
    void make(size_type i) const { Make(records_, size_, unmade_.get(), i); }
    // Makes every range (const: readers on other threads may still look at the source).
    void makeAll() const;
    // Makes every range and lets the source go, before the array changes as a whole.
    void settle();
    // Storage for `capacity` records, none of them made; the records move over to it.
    void moveTo(size_type capacity);

    PlaylistEntry* records_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
    std::shared_ptr<Unmade> unmade_; // none once every record is made; shared with views
};

inline void swap(RecordArray& a, RecordArray& b) noexcept { a.swap(b); }
