/* The FreeType modules the web build registers (it replaces FreeType's own ftmodule.h there): the
   game's fonts are TrueType, drawn anti-aliased, so the other font formats, the rasterisers for
   other outputs and the auto-hinter (TrueType fonts hint themselves) are left out of the page. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
