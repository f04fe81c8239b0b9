// The host display driver's entries, as DrvEnableDriver puts them into the engine's table.
#pragma once

#include <winddi.h>

namespace host_display {

DHPDEV enable_pdev(DEVMODEW* pdm, LPWSTR, ULONG, HSURF*, ULONG cjCaps, ULONG* pdevcaps,
                   ULONG cjDevInfo, DEVINFO* pdi, HDEV, LPWSTR, HANDLE);
VOID disable_pdev(DHPDEV dhpdev);
HSURF enable_surface(DHPDEV dhpdev);
VOID disable_surface(DHPDEV dhpdev);
HBITMAP create_device_bitmap(DHPDEV dhpdev, SIZEL sizl, ULONG iFormat);
VOID delete_device_bitmap(DHSURF dhsurf);
BOOL realize_brush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG);
BOOL stroke_path(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ* pbo, POINTL*,
                 LINEATTRS* plineattrs, MIX mix);
BOOL fill_path(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix,
               FLONG flOptions);
BOOL paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix);
BOOL bit_blt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
             RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*, ROP4 rop4);
BOOL copy_bits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
               POINTL* pptlSrc);
BOOL any_blt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
             POINTL*, RECTL* prclDst, RECTL* prclSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*,
             ROP4 rop4, ULONG iMode, ULONG bltFlags);
BOOL transparent_blt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                     RECTL* prclDst, RECTL* prclSrc, ULONG TransColor);
BOOL set_palette(DHPDEV, PALOBJ*, ULONG, ULONG);
ULONG set_pointer_shape(SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, LONG, LONG, LONG x, LONG y,
                        RECTL*, FLONG);
VOID move_pointer(SURFOBJ* pso, LONG x, LONG y, RECTL*);
ULONG get_modes(HANDLE, ULONG cjSize, DEVMODEW* pdm);
ULONG realize_color(USHORT iDstType, ULONG cEntries, ULONG* pPalette, ULONG rgbColor);
ULONG* get_masks(DHPDEV dhpdev);
ULONG unrealize_color(USHORT iSrcType, ULONG cEntries, ULONG* pPalette, ULONG iRealizedColor);
BOOL contrast_control(DHPDEV dhpdev, ULONG cmd, ULONG* pValue);
VOID power_handler(DHPDEV dhpdev, BOOL bOff);
ULONG escape(DHPDEV dhpdev, SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut,
             PVOID pvOut);
BOOL gradient_fill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                   ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL*,
                   ULONG ulMode);
BOOL alpha_blend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                 RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);

}  // namespace host_display
