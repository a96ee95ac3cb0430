#pragma once

// A long activity's hold on the modal-dialog record (SetModalDialogOpen).
// The activity takes it when it starts; whichever comes first, the
// activity's own end or the progress frame's Cancel, releases it, and the
// other release does nothing. So the record's count ends where it began
// however the activity ends, also when Cancel comes for an activity that
// never took a hold, or when its owner goes while the hold is taken.
class ModalHold {
public:
    ModalHold() = default;
    ~ModalHold() { release(); }
    ModalHold(const ModalHold &) = delete;
    ModalHold &operator=(const ModalHold &) = delete;

    // Raises the record one level, unless this hold is already taken.
    void take();
    // Lowers the record one level when this hold is taken; else nothing.
    void release();
    bool held() const { return m_held; }

private:
    bool m_held = false;
};
