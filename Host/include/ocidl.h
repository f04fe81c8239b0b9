// Connection points (an object's outgoing interfaces, which a client advises with its sink)
// and the site of an object that a container hosts.
#pragma once

#include "oaidl.h"

interface IConnectionPointContainer;

typedef struct tagCONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
} CONNECTDATA, *LPCONNECTDATA;

EXTERN_C const IID IID_IEnumConnections;
EXTERN_C const IID IID_IConnectionPoint;
EXTERN_C const IID IID_IEnumConnectionPoints;
EXTERN_C const IID IID_IConnectionPointContainer;
EXTERN_C const IID IID_IObjectWithSite;

interface IEnumConnections : public IUnknown {
  STDMETHOD(Next)(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnections** ppEnum) PURE;
};

interface IConnectionPoint : public IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* pIID) PURE;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) PURE;
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) PURE;
  STDMETHOD(Unadvise)(DWORD dwCookie) PURE;
  STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) PURE;
};
typedef IConnectionPoint* LPCONNECTIONPOINT;

interface IEnumConnectionPoints : public IUnknown {
  STDMETHOD(Next)(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnectionPoints** ppEnum) PURE;
};

interface IConnectionPointContainer : public IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) PURE;
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) PURE;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;

interface IObjectWithSite : public IUnknown {
  STDMETHOD(SetSite)(IUnknown* pUnkSite) PURE;
  STDMETHOD(GetSite)(REFIID riid, void** ppvSite) PURE;
};
