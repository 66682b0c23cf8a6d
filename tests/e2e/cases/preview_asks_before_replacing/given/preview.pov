// an earlier preview
