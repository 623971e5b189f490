#pragma once
// A draw shape that carries ports: the shapes at which links attach. The shape holds one
// reference on each port and is the parent of each.
#include "shape/fodrawshape.h"

class CFODrawPortsShape : public CFODrawShape {
    DECLARE_SERIAL(CFODrawPortsShape)
public:
    CFODrawPortsShape() = default;
    // Copies of the other shape's ports.
    CFODrawPortsShape(const CFODrawPortsShape& other);
    CFODrawPortsShape& operator=(const CFODrawPortsShape&) = delete;
    ~CFODrawPortsShape() override;

    CFODrawShape* Copy() const override;
    // The draw shape part, the port count and each port as an object; loading drops the ports
    // held before.
    void Serialize(CArchive& ar) override;
    // The ports belong to the same page.
    void SetModel(FOPageModelHooks* pModel) override;
    // The ports' property objects are pooled too.
    int PreparePropertyRefs() override;

    // Appends a port (ignored when null, the shape itself or held already); the shape becomes
    // its parent.
    virtual void AddPort(CFODrawShape* pPort);
    // Releases every port.
    virtual void RemovePorts();
    // Takes one port out, the others keeping their order; FALSE when it is not held.
    virtual BOOL RemovePort(CFODrawShape* pPort);
    // The ports' object numbers become 0, 1, 2 ... in port order.
    virtual void NumberPorts();
    // The number of ports; composites count their children's ports too.
    virtual int GetTotalPortCount();
    // Appends the links held among the shape's children (none for a shape without children).
    virtual void GetChildLinks(FOPContainer* pList);
    int GetPortCount() const { return static_cast<int>(m_ports.GetCount()); }
    // The port at a position of the port list; null for a negative or too large number.
    CFODrawShape* PortFromNumber(int nNumber) const;
    using CFODrawShape::OnRectChanged;
    // Every port moves from its place in the old rectangle to the same relative place in the
    // new one; nothing when they are equal or either is empty.
    virtual void OnRectChanged(const CRect& rcOld, const CRect& rcNew);

protected:
    FOPContainer m_ports{1024, 16, 16};
};
